/*
 * Holds the selected gear, turns it into a signed ratio, and lets Update move one forward gear at
 * a time when the engine speed crosses a threshold.
 */
#include "platform/vehicle/VehicleTransmission.h"

#include <algorithm>

void VehicleTransmission::Shift(int gear) {
    gear_ = std::clamp(gear, -1, forwardGearCount());
    sinceShift_ = 0.0f;
}

float VehicleTransmission::ratio() const {
    if (gear_ < 0) return -reverseRatio_ * finalDrive_;
    if (gear_ == 0) return 0.0f;
    // Gear 1 sits at index 0: with the default ratios it gives 6.0 * 4.0 = 24.
    return forwardRatios_[gear_ - 1] * finalDrive_;
}

void VehicleTransmission::SetRatios(std::vector<float> forward, float reverse, float finalDrive) {
    if (forward.empty()) forward = {1.0f};
    forwardRatios_ = std::move(forward);
    reverseRatio_ = reverse;
    finalDrive_ = finalDrive;
    // A shorter list pulls the gear down to its new top: sixth becomes fourth when four ratios are
    // set. Reverse and neutral stay as they are.
    gear_ = std::min(gear_, forwardGearCount());
}

void VehicleTransmission::SetShiftPoints(float upshiftRpm, float downshiftRpm, float delaySeconds) {
    upshiftRpm_ = upshiftRpm;
    downshiftRpm_ = downshiftRpm;
    shiftDelay_ = delaySeconds;
}

void VehicleTransmission::Update(float engineRpm, float dt) {
    sinceShift_ += dt;
    if (!automatic_ || gear_ < 1 || sinceShift_ < shiftDelay_) return;
    if (engineRpm > upshiftRpm_ && gear_ < forwardGearCount()) {
        ++gear_;
        sinceShift_ = 0.0f;
    } else if (engineRpm < downshiftRpm_ && gear_ > 1) {
        --gear_;
        sinceShift_ = 0.0f;
    }
}
