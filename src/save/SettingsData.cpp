/*
 * Gives each player setting its own store key and a default that its getter returns until a value
 * is written. Numbers go directly to the key-value store, while booleans pass through SaveStore,
 * which keeps them as 1 or 0. Setters only record the value, without limiting its range or
 * applying it, so the code that uses a setting has to read it again after a change.
 */
#include "save/SettingsData.h"

#include "save/SaveStore.h"

namespace {
// These names are the saved format: renaming one would leave the player's stored value unread and
// return that setting to its default.
constexpr std::string_view kSounds = "gm_settings_sounds";
constexpr std::string_view kMusic = "gm_settings_music";
constexpr std::string_view kMeasure = "gm_settings_measure";
constexpr std::string_view kCamera = "gm_settings_camera";
constexpr std::string_view kPreset = "gm_settings_preset";
constexpr std::string_view kScale = "gm_settings_scale";
constexpr std::string_view kLimit = "gm_settings_limit";
constexpr std::string_view kAntiAliasing = "gm_settings_antialiasing";
constexpr std::string_view kShadowsEnabled = "gm_settings_shadows_enabled";
constexpr std::string_view kShadowsQuality = "gm_settings_shadows_quality";
constexpr std::string_view kShadowsDistance = "gm_settings_shadows_distance";

// Looked up on each access, so the settings follow whichever store is current.
KeyValueStore& Store() {
    return KeyValueStore::Current();
}
}  // namespace

float SettingsData::SoundVolume() const {
    return Store().GetFloat(kSounds, 1.0f);
}
void SettingsData::SetSoundVolume(float value) {
    Store().SetFloat(kSounds, value);
}
float SettingsData::MusicVolume() const {
    return Store().GetFloat(kMusic, 1.0f);
}
void SettingsData::SetMusicVolume(float value) {
    Store().SetFloat(kMusic, value);
}
bool SettingsData::Measure() const {
    // The default goes to the store as 1, so an unset key reads as true.
    return SaveStore::GetBool(kMeasure, true);
}
void SettingsData::SetMeasure(bool value) {
    SaveStore::SetBool(kMeasure, value);
}
int SettingsData::ActiveCamera() const {
    return Store().GetInt(kCamera, 0);
}
void SettingsData::SetActiveCamera(int value) {
    Store().SetInt(kCamera, value);
}
int SettingsData::QualityPreset() const {
    return Store().GetInt(kPreset, 1);
}
void SettingsData::SetQualityPreset(int value) {
    // Writes the preset number alone; render scale, anti-aliasing and shadows have keys of their
    // own and keep their values.
    Store().SetInt(kPreset, value);
}
float SettingsData::RenderScale() const {
    return Store().GetFloat(kScale, 0.75f);
}
void SettingsData::SetRenderScale(float value) {
    Store().SetFloat(kScale, value);
}
bool SettingsData::LimitFPS() const {
    return SaveStore::GetBool(kLimit, true);
}
void SettingsData::SetLimitFPS(bool value) {
    SaveStore::SetBool(kLimit, value);
}
int SettingsData::AntiAliasing() const {
    return Store().GetInt(kAntiAliasing, 0);
}
void SettingsData::SetAntiAliasing(int value) {
    Store().SetInt(kAntiAliasing, value);
}
bool SettingsData::EnableShadows() const {
    return SaveStore::GetBool(kShadowsEnabled, true);
}
void SettingsData::SetEnableShadows(bool value) {
    // Switching shadows off leaves the stored quality and distance untouched, so they are still
    // there when shadows are switched on again.
    SaveStore::SetBool(kShadowsEnabled, value);
}
int SettingsData::ShadowsQuality() const {
    return Store().GetInt(kShadowsQuality, 1);
}
void SettingsData::SetShadowsQuality(int value) {
    Store().SetInt(kShadowsQuality, value);
}
int SettingsData::ShadowsDistance() const {
    return Store().GetInt(kShadowsDistance, 50);
}
void SettingsData::SetShadowsDistance(int value) {
    Store().SetInt(kShadowsDistance, value);
}
