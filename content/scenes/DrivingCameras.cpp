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

}  // namespace

VehicleCameraController* BuildDrivingCameras(bool withCraneView) {
    GameObject* cameras = GameObject::Create("VehicleCameraController");
    auto* controller = cameras->AddComponent<VehicleCameraController>();
    cameras->AddComponent<OrbitCameraDrag>();
    controller->_cameras = {CameraRig(cameras, "DrivingCamera", 18.0f, 14.0f, 2.5f, true),
                            CameraRig(cameras, "CloseCamera", 11.0f, 17.0f, 2.0f, true)};
    // The crane view looks down on the yard from behind the crane's target, along the yard's
    // length, and does not turn with the truck.
    if (withCraneView) controller->_cameras.push_back(CameraRig(cameras, "CraneCamera", 26.0f, 38.0f, 0.0f, false));
    return controller;
}
