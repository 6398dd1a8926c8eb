#include "platform/runtime/Time.h"

#include <algorithm>

void Time::BeginFrame(double unscaledDelta) {
    unscaledDelta = std::clamp(unscaledDelta, 0.0, 0.25);  // a hitch must not explode the physics
    ++frameCount_;
    unscaledDelta_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    delta_ = unscaledDelta * timeScale_;
    time_ += delta_;
    fixedAccumulator_ += delta_;
}

double Time::TakeFixedSteps(int maxSteps, int* steps) {
    constexpr double step = fixedDeltaTime();
    int n = 0;
    // A small epsilon keeps 50 steps in a second of 1/60 frames despite rounding.
    while (fixedAccumulator_ + 1e-9 >= step && n < maxSteps) {
        fixedAccumulator_ -= step;
        ++n;
    }
    if (n == maxSteps && fixedAccumulator_ > step) fixedAccumulator_ = 0.0;  // drop backlog
    *steps = n;
    return step;
}

void Time::Reset() {
    delta_ = time_ = unscaledDelta_ = unscaledTime_ = fixedAccumulator_ = 0.0;
    frameCount_ = 0;
    timeScale_ = 1.0f;
    inFixedStep_ = false;
}
