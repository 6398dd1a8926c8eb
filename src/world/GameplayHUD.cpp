/*
 * Sits between the screen's controls and the game's events. The pedal methods raise the input
 * event first and then swap their pictures, so they work with no truck present. The truck is
 * remembered from the spawn event only to read its speed and gear in Update. Parking runs the
 * other way: the crane or the loading popup calls SetParking, which moves the lever itself and
 * raises the shift.
 */
#include "world/GameplayHUD.h"

#include <string>

#include "core/events/GameEvents.h"
#include "core/events/InputEvents.h"
#include "core/events/LocationEvents.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "save/PlayerData.h"

namespace {

void Show(GameObject* o, bool visible) {
    if (o) o->SetActive(visible);
}

}  // namespace

void GameplayHUD::OnEnable() {
    if (GameEvents* events = GameEvents::current)
        events->OnVehicleSpawned.Subscribe(this, &GameplayHUD::SetupVehicle);
    // SetParking is overloaded, so the cast picks the version that takes the event's flag.
    if (InputEvents* input = InputEvents::current)
        input->OnCraneSelected.Subscribe(this,
                                         static_cast<void (GameplayHUD::*)(bool)>(&GameplayHUD::SetParking));
    // This event carries no flag, so the cast picks the overload without arguments, which parks
    // every time.
    if (LocationEvents* location = LocationEvents::current)
        location->OnSelectionPopupOpen.Subscribe(
            this, static_cast<void (GameplayHUD::*)()>(&GameplayHUD::SetParking));
}

void GameplayHUD::OnDisable() {
    if (GameEvents* events = GameEvents::current)
        events->OnVehicleSpawned.Unsubscribe(this, &GameplayHUD::SetupVehicle);
    if (InputEvents* input = InputEvents::current)
        input->OnCraneSelected.Unsubscribe(
            this, static_cast<void (GameplayHUD::*)(bool)>(&GameplayHUD::SetParking));
    if (LocationEvents* location = LocationEvents::current)
        location->OnSelectionPopupOpen.Unsubscribe(
            this, static_cast<void (GameplayHUD::*)()>(&GameplayHUD::SetParking));
}

// _vehicle is a raw pointer and is not cleared when the truck is destroyed; the Ref is, so it must
// be tested before the pointer is used.
VehiclePhysics* GameplayHUD::Vehicle() const {
    return truck_ ? _vehicle : nullptr;
}

void GameplayHUD::SetupVehicle(GameObject* vehicle) {
    truck_ = vehicle;
    _vehicle = vehicle ? vehicle->GetComponent<VehiclePhysics>() : nullptr;
}

void GameplayHUD::Update() {
    // Frames 0, 5, 10 and so on refresh the texts, which avoids building new strings on each
    // frame.
    if (Time::frameCount() % 5 != 0) return;
    VehiclePhysics* vehicle = Vehicle();
    if (!vehicle) return;
    const float speed = vehicle->speed();
    // Truncated toward zero, as the read-out never rounds up to a speed not yet reached.
    if (_speedText) {
        // At 9.9 m/s this shows 35 km/h (35.64 cut) or 22 mph (22.08 cut).
        if (PlayerData::settings.Measure())
            _speedText->SetText("Speed: " + std::to_string(static_cast<int>(speed * 3.6)) + " km/h");
        else
            _speedText->SetText("Speed: " + std::to_string(static_cast<int>(speed * 2.23)) + " mph");
    }
    if (_gearText) _gearText->SetText("Gear: " + std::to_string(vehicle->transmission().gear()));
}

void GameplayHUD::UseGas(int axis) {
    if (InputEvents* input = InputEvents::current) input->Throttle(axis);
    Show(_pedalGasNormal, axis == 0);
    Show(_pedalGasPressed, axis != 0);
    // Gas in park: the handbrake holds the truck, so hint at the lever until the gas is released.
    const bool inPark = _shiftSlider && _shiftSlider->value() == 0.0f;
    // Evaluated on each gas event: pressing with the lever at 0 shows the hint, and releasing
    // hides it because the axis is then 0. Without a lever it stays hidden.
    Show(_shiftHandbrakeIndicator, axis == 1 && inPark);
}

void GameplayHUD::UseBrakes(int axis) {
    if (InputEvents* input = InputEvents::current) input->Brakes(axis);
    Show(_pedalBrakeNormal, axis == 0);
    Show(_pedalBrakePressed, axis != 0);
}

void GameplayHUD::UseSteering(int axis) {
    if (InputEvents* input = InputEvents::current) input->Steering(axis);
}

void GameplayHUD::UseShift(float axis) {
    if (InputEvents* input = InputEvents::current) input->Shift(static_cast<int>(axis));
    // Any lever move ends the hint, even while the gas is still held.
    if (_shiftHandbrakeIndicator && _shiftHandbrakeIndicator->activeSelf())
        _shiftHandbrakeIndicator->SetActive(false);
}

void GameplayHUD::ChangeCamera() {
    if (GameEvents* events = GameEvents::current) events->CameraChange();
}

void GameplayHUD::SetParking(bool activate) {
    // A false flag is ignored, so deselecting the crane does not take the truck out of park.
    if (!activate) return;
    // Moving the lever notifies its listener (UseShift) when it was elsewhere; the shift is raised
    // here in any case, so the truck is parked even when the lever already showed park.
    if (_shiftSlider) _shiftSlider->SetValue(0.0f);
    if (InputEvents* input = InputEvents::current) input->Shift(0);
}
