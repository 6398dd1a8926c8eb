/*
 * Hands the frame's delta to Tweener::Step, which does the work.
 */
#include "platform/tween/TweenStepper.h"

#include "platform/runtime/Time.h"
#include "platform/tween/Tweener.h"

void TweenStepper::Update() {
    Tweener::Step(Time::deltaTime());
}
