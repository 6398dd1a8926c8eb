#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Component.h"

// Keyboard keys and gamepad buttons that press a scene's controls (by control name), bound while
// the component is enabled and taken back when it is disabled, so a scene loaded twice never
// presses its controls twice and an unloaded one leaves no bindings behind.
class ControlBindings : public Component {
public:
    struct Binding {
        std::string input;        // SDL's name: "Left", "Return"; "dpleft", "a"
        std::string control;      // a control name or path
        float sliderStep = 0.0f;  // not 0: moves that slider by this much per press instead
    };
    // Authored.
    std::vector<Binding> keys;
    std::vector<Binding> gamepadButtons;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
