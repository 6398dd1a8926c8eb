#pragma once
#include "platform/runtime/Component.h"

// Steps every tween once a frame with the scaled delta. Lives on a persistent object that the
// Tweener makes when the first tween starts.
class TweenStepper : public Component {
protected:
    void Update() override;
};
