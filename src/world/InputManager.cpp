/*
 * Splits input in two: pedals and steering are stored by their event handlers and copied to the
 * truck in Update, while a lever move acts on the truck at once. SetupVehicle must therefore have
 * run before a shift has any effect. The trip's end drops the truck and zeroes the stored axes.
 */
#include "world/InputManager.h"

#include "core/events/GameEvents.h"
#include "core/events/InputEvents.h"
#include "platform/runtime/GameObject.h"
#include "platform/vehicle/VehiclePhysics.h"

void InputManager::OnEnable() {
    if (InputEvents* input = InputEvents::current) {
        input->OnThrottle.Subscribe(this, &InputManager::UseGas);
        input->OnBrakes.Subscribe(this, &InputManager::UseBrakes);
        input->OnSteering.Subscribe(this, &InputManager::UseSteering);
        input->OnShift.Subscribe(this, &InputManager::UseShift);
    }
    if (GameEvents* events = GameEvents::current) {
        events->OnVehicleSpawned.Subscribe(this, &InputManager::SetupVehicle);
        events->OnVehicleReady.Subscribe(this, &InputManager::SetupShift);
        events->OnTripFinish.Subscribe(this, &InputManager::ResetInput);
    }
}

void InputManager::OnDisable() {
    if (InputEvents* input = InputEvents::current) {
        input->OnThrottle.Unsubscribe(this, &InputManager::UseGas);
        input->OnBrakes.Unsubscribe(this, &InputManager::UseBrakes);
        input->OnSteering.Unsubscribe(this, &InputManager::UseSteering);
        input->OnShift.Unsubscribe(this, &InputManager::UseShift);
    }
    if (GameEvents* events = GameEvents::current) {
        events->OnVehicleSpawned.Unsubscribe(this, &InputManager::SetupVehicle);
        events->OnVehicleReady.Unsubscribe(this, &InputManager::SetupShift);
        events->OnTripFinish.Unsubscribe(this, &InputManager::ResetInput);
    }
}

// Null before a spawn, after a trip's end and once the truck is destroyed; use this instead of
// _vehicle, which may dangle.
VehiclePhysics* InputManager::Vehicle() const {
    return truck_ ? _vehicle : nullptr;
}

void InputManager::Update() {
    // The axes are stored whether or not there is a truck, so a pedal held before the spawn takes
    // effect on the first update after it.
    if (VehiclePhysics* vehicle = Vehicle()) {
        VehicleInput& input = vehicle->input();
        input.SetThrottle(_throttle);
        input.SetBrakes(_brakes);
        input.SetSteering(_steering);
    }
}

void InputManager::UseGas(int axis) {
    _throttle = static_cast<float>(axis);
}

void InputManager::UseBrakes(int axis) {
    _brakes = static_cast<float>(axis);
}

void InputManager::UseSteering(int axis) {
    _steering = static_cast<float>(axis);
}

void InputManager::SetupVehicle(GameObject* vehicle) {
    truck_ = vehicle;
    _vehicle = vehicle ? vehicle->GetComponent<VehiclePhysics>() : nullptr;
}

void InputManager::SetupShift() {
    // Goes through the lever's own path, so the gearbox and the handbrake are set together.
    UseShift(0);
}

void InputManager::UseShift(int position) {
    VehiclePhysics* vehicle = Vehicle();
    if (!vehicle) return;
    VehicleTransmission& transmission = vehicle->transmission();
    // Park and neutral both select gear 0; only the handbrake tells them apart.
    if (position == 0) {
        transmission.Shift(0);
        vehicle->input().SetHandbrake(1.0f);
        return;
    }
    // Positions 1, 2 and 3 all drive with the handbrake off, so it is released before the gear is
    // chosen. The gear is the position minus 2: reverse 1 gives -1, drive 3 gives 1.
    vehicle->input().SetHandbrake(0.0f);
    switch (position) {
        case 1:
            transmission.Shift(-1);
            break;
        case 2:
            transmission.Shift(0);
            break;
        case 3:
            transmission.Shift(1);
            break;
        default:
            break;  // an unknown position only releases the handbrake
    }
}

void InputManager::ResetInput(std::string) {
    // With the truck forgotten, Update and UseShift do nothing until the next spawn. Zeroing the
    // axes keeps a pedal held at the finish from carrying over to the next truck.
    truck_ = nullptr;
    _vehicle = nullptr;
    _throttle = 0.0f;
    _brakes = 0.0f;
    _steering = 0.0f;
}
