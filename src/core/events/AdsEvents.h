#pragma once
#include <string>

#include "core/events/Event.h"
#include "core/events/EventChannel.h"

// The reward of a rewarded video watched to the end, one event per kind of reward.
// One instance lives on the persistent application object and is `current` (EventChannel). Listeners
// subscribe in OnEnable and unsubscribe the same handlers in OnDisable. Raises run on the main
// thread; subscribe and unsubscribe are safe from any thread.
class AdsEvents : public EventChannel<AdsEvents> {
public:
    AdsEvents() { Register(this); }

    HR_EVENT(AdsEvents, OnFreeLoading, FreeLoading)
    HR_EVENT(AdsEvents, OnUnloadX2, UnloadX2)
    HR_EVENT(AdsEvents, OnLoadX2, LoadX2)
    HR_EVENT(AdsEvents, OnSellX2, SellX2)
    HR_EVENT(AdsEvents, OnSellExcess, SellExcess)
    HR_EVENT(AdsEvents, OnTeleport, Teleport)
};
