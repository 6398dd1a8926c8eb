#pragma once

// The player's settings: sound, units, camera, quality. Applied by the settings manager and
// edited by the settings screen. A view over the store; main thread only.
class SettingsData {
public:
    float SoundVolume() const;
    void SetSoundVolume(float value);
    float MusicVolume() const;
    void SetMusicVolume(float value);
    // True for metric units (km, km/h), false for miles and mph.
    bool Measure() const;
    void SetMeasure(bool value);
    // Index of the driving camera.
    int ActiveCamera() const;
    void SetActiveCamera(int value);
    int QualityPreset() const;
    void SetQualityPreset(int value);
    float RenderScale() const;
    void SetRenderScale(float value);
    bool LimitFPS() const;
    void SetLimitFPS(bool value);
    int AntiAliasing() const;
    void SetAntiAliasing(int value);
    bool EnableShadows() const;
    void SetEnableShadows(bool value);
    int ShadowsQuality() const;
    void SetShadowsQuality(int value);
    int ShadowsDistance() const;
    void SetShadowsDistance(int value);
};
