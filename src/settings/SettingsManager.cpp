/*
 * Turns stored setting values into calls on the audio output and the renderer's settings. Awake
 * takes the current RenderSettings and pushes the values from PlayerData through the Apply
 * methods; between OnEnable and OnDisable the same methods run as handlers of SettingsEvents.
 * Startup and later changes thus share one conversion path. The graphics methods do nothing while
 * _renderPipeline is null, so Awake has to come before any of them can have an effect.
 */
#include "settings/SettingsManager.h"

#include <algorithm>

#include "core/events/SettingsEvents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderSettings.h"
#include "save/PlayerData.h"

void SettingsManager::Awake() {
    // Must come before the calls below: with a null pointer the graphics ones would be skipped
    // without a message.
    _renderPipeline = &RenderSettings::Current();
    const SettingsData& s = PlayerData::settings;
    ApplySoundVolume(s.SoundVolume());
    ApplyMusicVolume(s.MusicVolume());
    ApplyRenderScale(s.RenderScale());
    ApplyLimitFPS(s.LimitFPS());
    ApplyAntiAliasing(s.AntiAliasing());
    ApplyShadows(s.EnableShadows());
    ApplyShadowsQuality(s.ShadowsQuality());
    ApplyShadowsDistance(s.ShadowsDistance());
}

void SettingsManager::OnEnable() {
    SettingsEvents* events = SettingsEvents::current;
    // Without an events object the values applied in Awake stay in force, and later changes go
    // unheard until the component is enabled again.
    if (!events) return;
    events->OnSoundVolumeChanged.Subscribe(this, &SettingsManager::ApplySoundVolume);
    events->OnMusicVolumeChanged.Subscribe(this, &SettingsManager::ApplyMusicVolume);
    events->OnRenderScaleChanged.Subscribe(this, &SettingsManager::ApplyRenderScale);
    events->OnLimitFPSChanged.Subscribe(this, &SettingsManager::ApplyLimitFPS);
    events->OnAntiAliasingChanged.Subscribe(this, &SettingsManager::ApplyAntiAliasing);
    events->OnEnableShadowsChanged.Subscribe(this, &SettingsManager::ApplyShadows);
    events->OnShadowsQualityChanged.Subscribe(this, &SettingsManager::ApplyShadowsQuality);
    events->OnShadowsDistanceChanged.Subscribe(this, &SettingsManager::ApplyShadowsDistance);
}

void SettingsManager::OnDisable() {
    SettingsEvents* events = SettingsEvents::current;
    if (!events) return;
    // These pairs mirror OnEnable. A new setting needs a line in both methods and one in Awake.
    events->OnSoundVolumeChanged.Unsubscribe(this, &SettingsManager::ApplySoundVolume);
    events->OnMusicVolumeChanged.Unsubscribe(this, &SettingsManager::ApplyMusicVolume);
    events->OnRenderScaleChanged.Unsubscribe(this, &SettingsManager::ApplyRenderScale);
    events->OnLimitFPSChanged.Unsubscribe(this, &SettingsManager::ApplyLimitFPS);
    events->OnAntiAliasingChanged.Unsubscribe(this, &SettingsManager::ApplyAntiAliasing);
    events->OnEnableShadowsChanged.Unsubscribe(this, &SettingsManager::ApplyShadows);
    events->OnShadowsQualityChanged.Unsubscribe(this, &SettingsManager::ApplyShadowsQuality);
    events->OnShadowsDistanceChanged.Unsubscribe(this, &SettingsManager::ApplyShadowsDistance);
}

void SettingsManager::ApplySoundVolume(float value) {
    AudioSystem::Get().SetVolume(value);
}

void SettingsManager::ApplyMusicVolume(float) {}

void SettingsManager::ApplyRenderScale(float value) {
    if (_renderPipeline) _renderPipeline->SetRenderScale(value);
}

void SettingsManager::ApplyLimitFPS(bool value) {
    if (_renderPipeline) _renderPipeline->SetTargetFrameRate(TargetFrameRate(value));
}

int SettingsManager::SampleCount(int antiAliasing) {
    // The value is the exponent of a power of two. Clamping it first rules out a negative shift,
    // which is undefined: -2 becomes 0 and gives 1, while 5 becomes 3 and gives 8.
    return 1 << std::clamp(antiAliasing, 0, 3);
}

void SettingsManager::ApplyAntiAliasing(int value) {
    if (_renderPipeline) _renderPipeline->SetMsaaSampleCount(SampleCount(value));
}

void SettingsManager::ApplyShadows(bool value) {
    if (_renderPipeline) _renderPipeline->SetMainLightCastShadows(value);
}

int SettingsManager::ShadowmapResolution(int shadowsQuality) {
    switch (shadowsQuality) {
        case 1:
            return 512;
        case 2:
            return 1024;
        case 3:
            return 2048;
        default:
            // Takes 0, which the low preset stores, as well as any value outside 1..3.
            return 256;
    }
}

void SettingsManager::ApplyShadowsQuality(int value) {
    if (_renderPipeline) _renderPipeline->SetMainLightShadowmapResolution(ShadowmapResolution(value));
}

void SettingsManager::ApplyShadowsDistance(int value) {
    if (_renderPipeline) _renderPipeline->SetShadowDistance(static_cast<float>(value));
}
