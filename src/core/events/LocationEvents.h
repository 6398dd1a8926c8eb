#pragma once
#include <string>

#include "core/events/Event.h"
#include "core/events/EventChannel.h"

// Loading-bay happenings: the loading area, the popups, loading and unloading.
// One instance lives on the persistent application object and is `current` (EventChannel). Listeners
// subscribe in OnEnable and unsubscribe the same handlers in OnDisable. Raises run on the main
// thread; subscribe and unsubscribe are safe from any thread.
class LocationEvents : public EventChannel<LocationEvents> {
public:
    LocationEvents() { Register(this); }

    HR_EVENT(LocationEvents, OnLoadingAreaEnter, LoadingAreaEnter)
    HR_EVENT(LocationEvents, OnLoadingAreaExit, LoadingAreaExit)
    HR_EVENT(LocationEvents, OnSelectionPopupOpen, SelectionPopupOpen)
    HR_EVENT(LocationEvents, OnSelectionPopupClose, SelectionPopupClose)
    HR_EVENT(LocationEvents, OnLoadingPopupOpen, LoadingPopupOpen)
    HR_EVENT(LocationEvents, OnLoadingPopupClose, LoadingPopupClose)
    // value
    HR_EVENT(LocationEvents, OnLoadingSliderValueChanged, LoadingSliderValueChanged, int)
    // value: units to load
    HR_EVENT(LocationEvents, OnClickStartLoading, ClickStartLoading, int)
    HR_EVENT(LocationEvents, OnLoadingBegin, LoadingBegin)
    HR_EVENT(LocationEvents, OnLoadingComplete, LoadingComplete)
    // value: units to unload
    HR_EVENT(LocationEvents, OnClickStartUnloading, ClickStartUnloading, int)
    HR_EVENT(LocationEvents, OnUnloadingBegin, UnloadingBegin)
    // logged as "Handle event OnUnloadingFinish", the name the tutorial knows it by
    HR_EVENT_LOGGED_AS(LocationEvents, OnUnloadingComplete, OnUnloadingFinish, UnloadingComplete)
};
