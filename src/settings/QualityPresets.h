#pragma once
#include <array>

// What a quality preset puts into the settings screen's controls, in the screen's own units
// (render scale in percent). Index 0 low, 1 medium, 2 high; the stored preset 3 is custom.
// The frame-rate limit is no part of a preset: it is the player's own choice, kept whichever
// preset is chosen.
struct QualityPresetValues {
    float renderScalePercent;
    int antiAliasing;
    bool enableShadows;
    int shadowsQuality;
    int shadowsDistance;
};

class QualityPresets {
public:
    static constexpr int kCount = 3;
    static constexpr int kCustom = 3;

    static constexpr std::array<QualityPresetValues, kCount> table{{
        {50.0f, 0, false, 0, 0},
        {75.0f, 0, true, 1, 50},
        {100.0f, 2, true, 2, 80},
    }};

    // True for 0, 1 and 2.
    static constexpr bool IsPreset(int index) { return index >= 0 && index < kCount; }
};
