#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class GameObject;
class VehiclePhysics;

// The player's truck: applies the selected truck's upgrade levels to its engine, steering and
// brakes, hitches the spawned trailer set one body after the other, raises VehicleReady once
// (by itself without a trailer, else after the last hitch), measures the distance driven and adds
// it to the truck's odometer when the trip ends, and freezes the truck while the crane works.
// Sits beside the truck's VehiclePhysics. Main thread only.
class PlayerController : public Component {
public:
    float Odometer() const { return _odometer; }
    // How many hitch attach steps have succeeded so far (tests and diagnostics).
    int AttachSteps() const { return attachSteps_; }

    // The upgrade arithmetic, exposed for tests: (max − min) / 10 × level + min, in floats.
    static float LevelValue(float minimum, float maximum, int level);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Routine Initialize();
    void ApplyVehicleParameters();
    void SetupTrailer(GameObject* trailer);
    Routine AttachTrailer(std::vector<VehiclePhysics*> trailers);
    void RecalculateOdometer(std::string key);
    void FreezeVehicle(bool freeze);
    void RaiseReady();

    VehiclePhysics* _vehicle = nullptr;
    float _odometer = 0.0f;
    int attachSteps_ = 0;
    bool ready_ = false;
};
