#pragma once
#include <string>
#include <vector>

#include "core/ui/InterfaceElement.h"
#include "platform/runtime/Ref.h"

class GameObject;
class Image;
class Slider;
class Switch;

// The settings screen: tabbed sections with the two volume sliders, the units switch and the
// graphics controls with three quality presets and a fourth, custom state. Every change is
// stored at once and announced on SettingsEvents; there is no apply or cancel step. Touching a
// graphics control other than the frame-rate switch makes the preset custom.
//
// The builder binds each control's change notification to its handler.
// Names: tabs "OpenSection:N", presets "SetQualityPreset:N" (3 is custom), the controls after
// their fields ("soundVolumeSlider", "measureSwitch", ...), and "Close".
class SettingsUI : public Tarnwick::UI::InterfaceElement {
public:
    struct Section {
        Image* button = nullptr;
        GameObject* display = nullptr;
    };

    // Authored.
    std::vector<Section> _sections;
    Slider* _soundVolumeSlider = nullptr;  // 0..100
    Slider* _musicVolumeSlider = nullptr;  // 0..100
    Switch* _measureSwitch = nullptr;      // on for metric units
    Slider* _renderScaleSlider = nullptr;  // percent
    Switch* _limitFpsSwitch = nullptr;
    Slider* _antiAliasingSlider = nullptr;  // whole numbers 0..3
    Switch* _enableShadowsSwitch = nullptr;
    Slider* _shadowsQualitySlider = nullptr;   // whole numbers
    Slider* _shadowsDistanceSlider = nullptr;  // whole numbers
    // 0 low, 1 medium, 2 high, 3 custom.
    std::vector<Image*> _presetButtons;
    std::string _blueButtonImage;    // unselected tab
    std::string _orangeButtonImage;  // selected tab or preset
    std::string _darkButtonImage;    // unselected preset

    using InterfaceElement::Open;
    // Starts on the first section with every control filled from the store, then shows.
    void Open() override;
    void OpenSection(int index);
    // 0..2 put the preset into the controls and store it; 3 only moves the highlight to custom.
    void SetQualityPreset(int index);

    void OnSoundVolumeChanged(float value);
    void OnMusicVolumeChanged(float value);
    void OnRenderScaleChanged(float value);
    void OnMeasureChanged(bool value);
    void OnLimitFPSChanged(bool value);
    void OnEnableShadowsChanged(bool value);
    void OnAntiAliasingChanged(float value);
    void OnShadowsQualityChanged(float value);
    void OnShadowsDistanceChanged(float value);

private:
    void UpdateUI();
    void SetCustomQualityPreset();
    void HighlightPreset(int index);
};
