#pragma once
#include "platform/runtime/Component.h"

class RenderSettings;

// Puts the stored settings into effect: the sound volume on the audio output and the graphics
// values on the renderer's settings. Every stored value is applied once on waking, then each
// single value again when the settings screen announces a change. Stores nothing itself.
// Lives on the persistent application object; main thread only.
class SettingsManager : public Component {
public:
    void ApplySoundVolume(float value);
    // The audio output has one global volume, which the sound volume governs; no sound in the
    // game is music yet, so the music volume is stored and announced and governs nothing.
    void ApplyMusicVolume(float value);
    void ApplyRenderScale(float value);
    void ApplyLimitFPS(bool value);
    void ApplyAntiAliasing(int value);
    void ApplyShadows(bool value);
    void ApplyShadowsQuality(int value);
    void ApplyShadowsDistance(int value);

    // The renderer's values for the stored forms.
    static int TargetFrameRate(bool limitFps) { return limitFps ? 30 : 60; }
    // 0 -> 1 (off), 1 -> 2, 2 -> 4, 3 -> 8; values outside 0..3 go to the nearest end.
    static int SampleCount(int antiAliasing);
    // 1 -> 512, 2 -> 1024, 3 -> 2048, anything else -> 256.
    static int ShadowmapResolution(int shadowsQuality);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderSettings* _renderPipeline = nullptr;
};
