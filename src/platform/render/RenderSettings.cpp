/*
 * Holds the application's single set of render settings and brings requested values into the
 * ranges the renderer is given. Quality levels are presets that write several settings at once,
 * through the same clamping setters where those exist.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::ResetForTests() {
    Current() = RenderSettings();
}

void RenderSettings::SetRenderScale(float scale) {
    renderScale_ = std::clamp(scale, 0.1f, 2.0f);
}

void RenderSettings::SetMsaaSampleCount(int samples) {
    // Ties round up: 3 gives 4 and 6 gives 8.
    if (samples <= 1)
        msaa_ = 1;
    else if (samples == 2)
        msaa_ = 2;
    else if (samples <= 5)
        msaa_ = 4;
    else
        msaa_ = 8;
}

void RenderSettings::SetMainLightShadowmapResolution(int texels) {
    shadowResolution_ = std::clamp(texels, 64, 8192);
}

void RenderSettings::SetQualityLevel(int level) {
    // Clamped first because it indexes the table below. Changing a single setting later leaves
    // this number as it was.
    qualityLevel_ = std::clamp(level, 0, 2);
    struct Level {
        float scale;
        int msaa;
        bool shadows;
        int resolution;
        float distance;
    };
    static constexpr Level levels[3] = {
        {0.5f, 1, false, 256, 0.0f}, {0.75f, 1, true, 512, 50.0f}, {1.0f, 4, true, 1024, 80.0f}};
    const Level& l = levels[qualityLevel_];
    SetRenderScale(l.scale);
    SetMsaaSampleCount(l.msaa);
    shadows_ = l.shadows;
    SetMainLightShadowmapResolution(l.resolution);
    shadowDistance_ = l.distance;
}
