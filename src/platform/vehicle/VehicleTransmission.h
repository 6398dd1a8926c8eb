#pragma once
#include <vector>

// Gears: -1 reverse, 0 neutral, 1..forwardGearCount() forward. Shift() takes effect at once.
// In a forward gear with `automatic` on, Update() shifts up above upshiftRpm and down below
// downshiftRpm, at most once per shiftDelay seconds.
class VehicleTransmission {
public:
    int gear() const { return gear_; }
    void Shift(int gear);
    int forwardGearCount() const { return static_cast<int>(forwardRatios_.size()); }
    // Signed overall ratio (gear × final drive): negative in reverse, 0 in neutral.
    float ratio() const;
    bool automatic() const { return automatic_; }
    void SetAutomatic(bool automatic) { automatic_ = automatic; }
    void SetRatios(std::vector<float> forward, float reverse, float finalDrive);
    void SetShiftPoints(float upshiftRpm, float downshiftRpm, float delaySeconds);
    void Update(float engineRpm, float dt);

private:
    std::vector<float> forwardRatios_{6.0f, 3.8f, 2.5f, 1.7f, 1.25f, 1.0f};
    float reverseRatio_ = 6.0f;
    float finalDrive_ = 4.0f;
    float upshiftRpm_ = 2200.0f;
    float downshiftRpm_ = 1100.0f;
    float shiftDelay_ = 0.5f;
    float sinceShift_ = 0.0f;
    int gear_ = 0;
    bool automatic_ = true;
};
