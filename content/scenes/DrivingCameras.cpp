#include "content/scenes/DrivingCameras.h"

#include <string>

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "world/OrbitCameraDrag.h"
#include "world/VehicleCameraController.h"

namespace {

// One view: an orbit rig carrying the camera, on its own object.
OrbitCameraRig* CameraRig(GameObject* parent, const std::string& name, float distance, float pitch, float height,
                          bool followHeading) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<Camera>()->SetFarClipPlane(1200.0f);
    auto* rig = o->AddComponent<OrbitCameraRig>();
    rig->SetFollowHeading(followHeading);
    rig->SetYaw(0.0f);
    rig->SetPitch(pitch);
    rig->SetDistance(distance);
    rig->SetTargetOffset({0.0f, height, 0.0f});
    rig->SetSmoothing(6.0f);
    return rig;
}

// Looking along world -x: from the yard's east side toward the loading lane.
constexpr float kCraneViewYaw = -90.0f;

}  // namespace

VehicleCameraController* BuildDrivingCameras(bool withCraneView) {
    GameObject* cameras = GameObject::Create("VehicleCameraController");
    auto* controller = cameras->AddComponent<VehicleCameraController>();
    cameras->AddComponent<OrbitCameraDrag>();
    controller->_cameras = {CameraRig(cameras, "DrivingCamera", 18.0f, 14.0f, 2.5f, true),
                            CameraRig(cameras, "CloseCamera", 11.0f, 17.0f, 2.0f, true)};
    // The crane view looks steeply down on the hook's patch of the yard from the return lane's
    // side, across the loading lane, and does not turn with the truck.
    if (withCraneView) {
        OrbitCameraRig* crane = CameraRig(cameras, "CraneCamera", 24.0f, 52.0f, 0.0f, false);
        crane->SetYaw(kCraneViewYaw);
        controller->_cameras.push_back(crane);
    }
    return controller;
}
