/*
 * Compares each touch with its remembered position every frame and passes the difference to the
 * main camera's rig, if it has one.
 */
#include "world/OrbitCameraDrag.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/OrbitCameraRig.h"

void OrbitCameraDrag::Update() {
    Camera* camera = Camera::main();
    OrbitCameraRig* rig = camera ? camera->GetComponent<OrbitCameraRig>() : nullptr;
    std::map<int, Pointer> down;
    for (const UiInput::Touch& touch : UiInput::Current().touches()) {
        auto known = pointers_.find(touch.id);
        // Whether a pointer drags the view is decided once, where it went down.
        Pointer p = known != pointers_.end()
                        ? known->second
                        : Pointer{touch.pressPosition, !UiInput::IsOverUi(touch.pressPosition)};
        if (p.drags && rig) rig->Drag(touch.position - p.last);
        // Updated even without a rig, so the view does not jump when one appears.
        p.last = touch.position;
        down[touch.id] = p;
    }
    // Only touches still down were copied, so lifted pointers are forgotten here.
    pointers_ = std::move(down);
}
