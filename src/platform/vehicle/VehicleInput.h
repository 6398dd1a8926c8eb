#pragma once
#include <algorithm>

// The driver's controls of a drivable body. Values are clamped; they stay in force until set
// again. Read by VehiclePhysics at every physics step.
class VehicleInput {
public:
    float throttle() const { return throttle_; }
    void SetThrottle(float v) { throttle_ = std::clamp(v, 0.0f, 1.0f); }
    float brakes() const { return brakes_; }
    void SetBrakes(float v) { brakes_ = std::clamp(v, 0.0f, 1.0f); }
    // -1 full left .. +1 full right.
    float steering() const { return steering_; }
    void SetSteering(float v) { steering_ = std::clamp(v, -1.0f, 1.0f); }
    float handbrake() const { return handbrake_; }
    void SetHandbrake(float v) { handbrake_ = std::clamp(v, 0.0f, 1.0f); }

private:
    float throttle_ = 0.0f;
    float brakes_ = 0.0f;
    float steering_ = 0.0f;
    float handbrake_ = 0.0f;
};
