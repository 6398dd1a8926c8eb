#pragma once
#include <algorithm>

// The engine of a drivable body: maximum power (kW, reached at peakPowerRpm and held up to the
// rev limit), flat torque below the peak. Pure arithmetic; VehiclePhysics reads it every step.
class VehicleEngine {
public:
    float maxPower() const { return maxPower_; }
    void SetMaxPower(float kilowatts) { maxPower_ = std::max(0.0f, kilowatts); }
    float idleRpm() const { return idleRpm_; }
    float peakPowerRpm() const { return peakPowerRpm_; }
    float maxRpm() const { return maxRpm_; }
    void SetRpmRange(float idle, float peakPower, float limit) {
        idleRpm_ = idle;
        peakPowerRpm_ = std::max(idle + 1.0f, peakPower);
        maxRpm_ = std::max(peakPowerRpm_ + 1.0f, limit);
    }
    // Crank torque (N·m) at full throttle; 0 at and above the rev limit.
    float TorqueAt(float rpm) const {
        if (rpm >= maxRpm_) return 0.0f;
        constexpr float kRadPerRpm = 3.14159265f / 30.0f;
        const float watts = maxPower_ * 1000.0f;
        return watts / (std::max(rpm, peakPowerRpm_) * kRadPerRpm);
    }
    // Engine speed of the last physics step.
    float rpm() const { return rpm_; }
    void SetRpm(float rpm) { rpm_ = rpm; }

private:
    float maxPower_ = 300.0f;
    float idleRpm_ = 700.0f;
    float peakPowerRpm_ = 1800.0f;
    float maxRpm_ = 2600.0f;
    float rpm_ = 700.0f;
};
