#pragma once
#include <string>

#include "core/events/Event.h"
#include "core/events/EventChannel.h"

// Driving and crane controls. An `axis` is a small signed step from an on-screen control.
// One instance lives on the persistent application object and is `current` (EventChannel). Listeners
// subscribe in OnEnable and unsubscribe the same handlers in OnDisable. Raises run on the main
// thread; subscribe and unsubscribe are safe from any thread.
class InputEvents : public EventChannel<InputEvents> {
public:
    InputEvents() { Register(this); }

    // axis
    HR_EVENT(InputEvents, OnThrottle, Throttle, int)
    // axis
    HR_EVENT(InputEvents, OnBrakes, Brakes, int)
    // axis
    HR_EVENT(InputEvents, OnSteering, Steering, int)
    // axis
    HR_EVENT(InputEvents, OnShift, Shift, int)
    // selected
    HR_EVENT(InputEvents, OnCraneSelected, CraneSelected, bool)
    // axis
    HR_EVENT(InputEvents, OnCraneRotate, CraneRotate, int)
    // axis
    HR_EVENT(InputEvents, OnCraneMove, CraneMove, int)
    // axis
    HR_EVENT(InputEvents, OnCraneLift, CraneLift, int)
    // axis
    HR_EVENT(InputEvents, OnCraneRotateHook, CraneRotateHook, int)
    // isHookActivated
    HR_EVENT(InputEvents, OnCraneCatch, CraneCatch, bool)
};
