/*
 * Moves setting values between PlayerData, the controls on the screen and SettingsEvents. Open
 * fills the controls from the store through UpdateUI; after that a control's handler converts its
 * value, stores it and announces it if an events object exists. Handlers of the values that a
 * preset governs also mark the preset custom. SetQualityPreset relies on those handlers when it
 * moves the sliders, so it has to store and highlight the preset after them.
 */
#include "settings/SettingsUI.h"

#include <string>

#include "core/Log.h"
#include "core/events/SettingsEvents.h"
#include "core/ui/Switch.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "save/PlayerData.h"
#include "settings/QualityPresets.h"

namespace {

SettingsData& Settings() {
    return PlayerData::settings;
}

// Whole-numbered settings are stored truncated toward zero, as the sliders give them.
int Truncated(float value) {
    return static_cast<int>(value);
}

}  // namespace

// The section is chosen and the controls are filled before the base class opens the panel, so it
// does not appear with old values.
void SettingsUI::Open() {
    OpenSection(0);
    UpdateUI();
    InterfaceElement::Open();
}

void SettingsUI::OpenSection(int index) {
    // Resets all the tabs first, so no earlier selection has to be remembered.
    for (Section& section : _sections) {
        if (section.button) section.button->SetSprite(_blueButtonImage);
        if (section.display) section.display->SetActive(false);
    }
    // An index out of range leaves every tab unselected and every section hidden. This also covers
    // an empty list, for which the 0 passed by Open is out of range.
    if (index < 0 || index >= static_cast<int>(_sections.size())) return;
    Section& chosen = _sections[static_cast<size_t>(index)];
    if (chosen.button) chosen.button->SetSprite(_orangeButtonImage);
    if (chosen.display) chosen.display->SetActive(true);
}

void SettingsUI::UpdateUI() {
    SettingsData& s = Settings();
    // The store holds fractions and the slider percent: 0.8 shows as 80, and the handler divides
    // by 100 again on the way back.
    if (_soundVolumeSlider) _soundVolumeSlider->SetValue(s.SoundVolume() * 100.0f);
    if (_musicVolumeSlider) _musicVolumeSlider->SetValue(s.MusicVolume() * 100.0f);
    if (_measureSwitch) _measureSwitch->SetIsOn(s.Measure());
    // The frame-rate limit belongs to no preset, so it always shows what is stored.
    if (_limitFpsSwitch) _limitFpsSwitch->SetIsOn(s.LimitFPS());
    // Copied before any graphics slider moves, because their handlers write custom over the stored
    // preset.
    const int preset = s.QualityPreset();
    if (QualityPresets::IsPreset(preset)) {
        // The graphics controls take the table's values here, not the stored single ones.
        SetQualityPreset(preset);
        return;
    }
    // Custom, or a stored value that names no preset (a damaged or hand-edited save): the
    // settings manager applied the stored single values, so the controls show those, the custom
    // button is lit and the store says custom from now on.
    if (preset != QualityPresets::kCustom) {
        Tarnwick::Log::Warning("The stored quality preset " + std::to_string(preset) +
                               " is none of the presets; showing the stored values as custom");
        s.SetQualityPreset(QualityPresets::kCustom);
    }
    // If these sliders move, their handlers store the values again and mark custom, which agrees
    // with the state being shown.
    if (_renderScaleSlider) _renderScaleSlider->SetValue(s.RenderScale() * 100.0f);
    if (_antiAliasingSlider) _antiAliasingSlider->SetValue(static_cast<float>(s.AntiAliasing()));
    if (_enableShadowsSwitch) _enableShadowsSwitch->SetIsOn(s.EnableShadows());
    if (_shadowsQualitySlider) _shadowsQualitySlider->SetValue(static_cast<float>(s.ShadowsQuality()));
    if (_shadowsDistanceSlider) _shadowsDistanceSlider->SetValue(static_cast<float>(s.ShadowsDistance()));
    HighlightPreset(QualityPresets::kCustom);
}

// Choosing medium with the render scale at 100 moves that slider to 75; its handler stores 0.75,
// announces it and marks preset 3. Once all the controls are set, preset 1 is stored and button 1
// is lit.
void SettingsUI::SetQualityPreset(int index) {
    if (QualityPresets::IsPreset(index)) {
        const QualityPresetValues& p = QualityPresets::table[static_cast<size_t>(index)];
        // Each slider that moves runs its handler, which stores, announces and marks custom;
        // storing the preset afterwards overrides that mark.
        if (_renderScaleSlider) _renderScaleSlider->SetValue(p.renderScalePercent);
        if (_antiAliasingSlider) _antiAliasingSlider->SetValue(static_cast<float>(p.antiAliasing));
        if (_enableShadowsSwitch) _enableShadowsSwitch->SetIsOn(p.enableShadows);
        // A switch written through IsOn reports nothing, so the preset stores and announces the
        // shadows itself: the renderer then draws what the screen shows.
        if (Settings().EnableShadows() != p.enableShadows) {
            Settings().SetEnableShadows(p.enableShadows);
            if (SettingsEvents* events = SettingsEvents::current)
                events->EnableShadowsChanged(p.enableShadows);
        }
        if (_shadowsQualitySlider) _shadowsQualitySlider->SetValue(static_cast<float>(p.shadowsQuality));
        if (_shadowsDistanceSlider) _shadowsDistanceSlider->SetValue(static_cast<float>(p.shadowsDistance));
        Settings().SetQualityPreset(index);
    }
    // Comes last because the slider handlers above light the custom button. An index that names no
    // preset reaches this line with nothing stored.
    HighlightPreset(index);
}

void SettingsUI::SetCustomQualityPreset() {
    HighlightPreset(QualityPresets::kCustom);
    Settings().SetQualityPreset(QualityPresets::kCustom);
}

void SettingsUI::HighlightPreset(int index) {
    // Darkens all the buttons before lighting one, so an index outside the list leaves none lit.
    for (Image* button : _presetButtons)
        if (button) button->SetSprite(_darkButtonImage);
    if (index >= 0 && index < static_cast<int>(_presetButtons.size()) &&
        _presetButtons[static_cast<size_t>(index)])
        _presetButtons[static_cast<size_t>(index)]->SetSprite(_orangeButtonImage);
}

void SettingsUI::OnSoundVolumeChanged(float value) {
    // Storing comes before announcing, so a listener that reads the store already finds the new
    // value.
    Settings().SetSoundVolume(value / 100.0f);
    if (SettingsEvents* events = SettingsEvents::current) events->SoundVolumeChanged(value / 100.0f);
}

void SettingsUI::OnMusicVolumeChanged(float value) {
    Settings().SetMusicVolume(value / 100.0f);
    if (SettingsEvents* events = SettingsEvents::current) events->MusicVolumeChanged(value / 100.0f);
}

// The units belong to no preset, so the stored preset is left as it is.
void SettingsUI::OnMeasureChanged(bool value) {
    Settings().SetMeasure(value);
    if (SettingsEvents* events = SettingsEvents::current) events->MeasureChanged(value);
}

void SettingsUI::OnRenderScaleChanged(float value) {
    Settings().SetRenderScale(value / 100.0f);
    if (SettingsEvents* events = SettingsEvents::current) events->RenderScaleChanged(value / 100.0f);
    SetCustomQualityPreset();
}

// Does not mark custom, since the presets hold no frame-rate limit.
void SettingsUI::OnLimitFPSChanged(bool value) {
    Settings().SetLimitFPS(value);
    if (SettingsEvents* events = SettingsEvents::current) events->LimitFPSChanged(value);
}

void SettingsUI::OnAntiAliasingChanged(float value) {
    // The same truncated number is stored and announced, so the renderer and the save agree: 2.9
    // becomes 2 in both.
    const int stored = Truncated(value);
    Settings().SetAntiAliasing(stored);
    if (SettingsEvents* events = SettingsEvents::current) events->AntiAliasingChanged(stored);
    SetCustomQualityPreset();
}

// A change of the switch marks custom even if the new state matches the current preset.
void SettingsUI::OnEnableShadowsChanged(bool value) {
    Settings().SetEnableShadows(value);
    if (SettingsEvents* events = SettingsEvents::current) events->EnableShadowsChanged(value);
    SetCustomQualityPreset();
}

void SettingsUI::OnShadowsQualityChanged(float value) {
    const int stored = Truncated(value);
    Settings().SetShadowsQuality(stored);
    if (SettingsEvents* events = SettingsEvents::current) events->ShadowsQualityChanged(stored);
    SetCustomQualityPreset();
}

// Truncated like the other whole-numbered settings: 79.6 is stored and announced as 79.
void SettingsUI::OnShadowsDistanceChanged(float value) {
    const int stored = Truncated(value);
    Settings().SetShadowsDistance(stored);
    if (SettingsEvents* events = SettingsEvents::current) events->ShadowsDistanceChanged(stored);
    SetCustomQualityPreset();
}
