#pragma once
#include <string>

#include "core/events/Event.h"
#include "core/events/EventChannel.h"

// Each settings value changed, raised after the new value has been stored.
// One instance lives on the persistent application object and is `current` (EventChannel). Listeners
// subscribe in OnEnable and unsubscribe the same handlers in OnDisable. Raises run on the main
// thread; subscribe and unsubscribe are safe from any thread.
class SettingsEvents : public EventChannel<SettingsEvents> {
public:
    SettingsEvents() { Register(this); }

    // value
    HR_EVENT(SettingsEvents, OnSoundVolumeChanged, SoundVolumeChanged, float)
    // value
    HR_EVENT(SettingsEvents, OnMusicVolumeChanged, MusicVolumeChanged, float)
    // value
    HR_EVENT(SettingsEvents, OnMeasureChanged, MeasureChanged, bool)
    // value
    HR_EVENT(SettingsEvents, OnRenderScaleChanged, RenderScaleChanged, float)
    // value
    HR_EVENT(SettingsEvents, OnLimitFPSChanged, LimitFPSChanged, bool)
    // value
    HR_EVENT(SettingsEvents, OnAntiAliasingChanged, AntiAliasingChanged, int)
    // value
    HR_EVENT(SettingsEvents, OnEnableShadowsChanged, EnableShadowsChanged, bool)
    // value
    HR_EVENT(SettingsEvents, OnShadowsQualityChanged, ShadowsQualityChanged, int)
    // value
    HR_EVENT(SettingsEvents, OnShadowsDistanceChanged, ShadowsDistanceChanged, int)
};
