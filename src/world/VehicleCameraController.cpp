/*
 * Routes spawn, camera button and crane events into ChangeCamera(int), the one place that shows a
 * rig and reports it. Start shows the saved view. A new truck becomes the target of the rigs
 * without changing which one is shown, while the crane event picks rig 2 or goes back to the saved
 * view.
 */
#include "world/VehicleCameraController.h"

#include <string>

#include "core/Log.h"
#include "core/events/GameEvents.h"
#include "core/events/InputEvents.h"
#include "platform/runtime/GameObject.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "save/PlayerData.h"

namespace {

using ToggleHandler = void (VehicleCameraController::*)();

}  // namespace

void VehicleCameraController::OnEnable() {
    if (GameEvents* events = GameEvents::current) {
        events->OnVehicleSpawned.Subscribe(this, &VehicleCameraController::SetNewTarget);
        // ChangeCamera has two overloads; the cast picks the one without arguments, and
        // Unsubscribe has to name the same one.
        events->OnCameraChange.Subscribe(this,
                                         static_cast<ToggleHandler>(&VehicleCameraController::ChangeCamera));
    }
    if (InputEvents* input = InputEvents::current)
        input->OnCraneSelected.Subscribe(this, &VehicleCameraController::ChangeCameraCrane);
}

void VehicleCameraController::OnDisable() {
    if (GameEvents* events = GameEvents::current) {
        events->OnVehicleSpawned.Unsubscribe(this, &VehicleCameraController::SetNewTarget);
        events->OnCameraChange.Unsubscribe(
            this, static_cast<ToggleHandler>(&VehicleCameraController::ChangeCamera));
    }
    if (InputEvents* input = InputEvents::current)
        input->OnCraneSelected.Unsubscribe(this, &VehicleCameraController::ChangeCameraCrane);
}

void VehicleCameraController::Start() {
    ChangeCamera(PlayerData::settings.ActiveCamera());
}

bool VehicleCameraController::HasRig(int index) const {
    // The range is tested before the element is read, and a null element counts as no rig.
    return index >= 0 && index < static_cast<int>(_cameras.size()) && _cameras[index];
}

void VehicleCameraController::SetNewTarget(GameObject* target) {
    if (!target) return;
    for (OrbitCameraRig* rig : _cameras) {
        if (!rig) continue;
        // Hidden rigs get the target too, so a later switch finds them already aimed at this
        // truck.
        rig->SetTarget(&target->transform());
        rig->Snap();
    }
}

void VehicleCameraController::ChangeCamera(int index) {
    if (!HasRig(index)) {
        const int saved = PlayerData::settings.ActiveCamera();
        // With view 1 saved, a missing rig 2 falls back to 1. If the missing index is the saved
        // one, or the saved one has no rig either, view 0 is tried.
        const int fallback = index != saved && HasRig(saved) ? saved : 0;
        Tarnwick::Log::Warning("No camera " + std::to_string(index) + ", showing camera " +
                               std::to_string(fallback));
        index = fallback;
        // With no view 0 either, the rig on show stays and no event is raised.
        if (!HasRig(index)) return;
    }
    for (OrbitCameraRig* rig : _cameras)
        if (rig) rig->gameObject()->SetActive(false);
    OrbitCameraRig* shown = _cameras[index];
    shown->gameObject()->SetActive(true);
    // A hidden rig did not follow the truck: put it on its pose at once rather than sweep there.
    shown->Snap();
    shown_ = index;
    if (GameEvents* events = GameEvents::current) events->CameraChanged(shown->transform());
}

void VehicleCameraController::ChangeCamera() {
    // A saved value other than 0 turns into 0, so the toggle also brings an odd number such as 5
    // back into range.
    PlayerData::settings.SetActiveCamera(PlayerData::settings.ActiveCamera() == 0 ? 1 : 0);
    ChangeCamera(PlayerData::settings.ActiveCamera());
}

void VehicleCameraController::ChangeCameraCrane(bool isActive) {
    if (HasRig(2)) {
        // Looked up by name on both taking and giving back the view; if nothing is found, the rig
        // keeps the target it had.
        if (GameObject* target = GameObject::Find("crane_camera_target"))
            _cameras[2]->SetTarget(&target->transform());
    }
    ChangeCamera(isActive ? 2 : PlayerData::settings.ActiveCamera());
}
