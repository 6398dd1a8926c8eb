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

// From beyond the hook and to its side, looking back across the jib, the tower off to one side.
constexpr float kCraneViewYaw = 140.0f;

}  // namespace

VehicleCameraController* BuildDrivingCameras(bool withCraneView) {
    GameObject* cameras = GameObject::Create("VehicleCameraController");
    auto* controller = cameras->AddComponent<VehicleCameraController>();
    cameras->AddComponent<OrbitCameraDrag>();
    controller->_cameras = {CameraRig(cameras, "DrivingCamera", 18.0f, 14.0f, 2.5f, true),
                            CameraRig(cameras, "CloseCamera", 11.0f, 17.0f, 2.0f, true)};
    // The crane view turns with the jib and looks back at the hook from beyond it, so the tower
    // stands behind what the hook works on, never in front of it, and the TURN buttons turn the
    // jib to the view's left and right.
    if (withCraneView) {
        OrbitCameraRig* crane = CameraRig(cameras, "CraneCamera", 20.0f, 46.0f, 0.0f, true);
        crane->SetYaw(kCraneViewYaw);
        controller->_cameras.push_back(crane);
    }
    return controller;
}
