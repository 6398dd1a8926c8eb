#pragma once
#include "platform/runtime/Backend.h"

// No window, no drawing: frames of a fixed delta, as fast as the machine runs.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(double frameDelta = 1.0 / 60.0) : delta_(frameDelta) {}
    bool BeginFrame() override { return true; }
    double FrameDelta() override { return delta_; }

private:
    double delta_;
};
