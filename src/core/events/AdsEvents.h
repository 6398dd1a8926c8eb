#pragma once
#include <string>

#include "core/events/Event.h"
#include "platform/runtime/Component.h"

// The reward of a rewarded video watched to the end, one event per kind of reward.
// One instance lives on the persistent application object; `current` is set when it is made (a
// later instance replaces it) and is never cleared, so it stays valid across scene loads. Listeners
// subscribe in OnEnable and unsubscribe the same handlers in OnDisable. Raises run on the main
// thread; subscribe and unsubscribe are safe from any thread.
class AdsEvents : public Component {
public:
    static inline AdsEvents* current = nullptr;

    AdsEvents() { current = this; }
    // Forgets `current`; only tests call it, between cases.
    static void ResetForTests() { current = nullptr; }

    HR_EVENT(AdsEvents, OnFreeLoading, FreeLoading)
    HR_EVENT(AdsEvents, OnUnloadX2, UnloadX2)
    HR_EVENT(AdsEvents, OnLoadX2, LoadX2)
    HR_EVENT(AdsEvents, OnSellX2, SellX2)
    HR_EVENT(AdsEvents, OnSellExcess, SellExcess)
    HR_EVENT(AdsEvents, OnTeleport, Teleport)
};
