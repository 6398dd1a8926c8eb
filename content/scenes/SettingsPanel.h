#pragma once
class GameObject;
class SettingsUI;

// Builds the settings screen, closed, under `canvas` in the scene being built: the "SettingsUI"
// object (a dim layer over the whole canvas with the panel on it), every control bound to the
// screen's handlers. The caller binds its own button to `Open()` of the result.
SettingsUI* BuildSettingsPanel(GameObject* canvas);
