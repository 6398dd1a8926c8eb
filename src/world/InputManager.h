#pragma once
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class GameObject;
class VehiclePhysics;

// Turns the driving screen's input events into the truck's controls: the last pedal and steering
// axes go to the truck's input handler every frame, the lever shifts the transmission and sets the
// handbrake. Every trip starts in park (on VehicleReady); at trip end it lets go of the truck at
// once. A bot driver (AutoDriver) writes the same handler later in the frame, so it wins while it
// drives and the two never need to know of each other. Main thread only.
class InputManager : public Component {
public:
    // Lever positions: 0 park, 1 reverse, 2 neutral, 3 drive.
    void UseShift(int position);

    float Throttle() const { return _throttle; }
    float Brakes() const { return _brakes; }
    float Steering() const { return _steering; }
    VehiclePhysics* Vehicle() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void UseGas(int axis);
    void UseBrakes(int axis);
    void UseSteering(int axis);
    void SetupVehicle(GameObject* vehicle);
    void SetupShift();
    void ResetInput(std::string key);

    float _throttle = 0.0f;
    float _brakes = 0.0f;
    float _steering = 0.0f;
    // The truck's object (a Ref, so a destroyed truck is never touched) and its physics.
    Ref<GameObject> truck_;
    VehiclePhysics* _vehicle = nullptr;
};
