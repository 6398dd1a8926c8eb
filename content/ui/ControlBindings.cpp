/*
 * Hands each authored binding to the current UiInput on enable and removes it by the same input
 * and control on disable, so the lists must not change in between.
 */
#include "content/ui/ControlBindings.h"

#include "platform/ui/UiInput.h"

void ControlBindings::OnEnable() {
    UiInput& input = UiInput::Current();
    for (const Binding& b : keys) input.BindKey(b.input, b.control, b.sliderStep);
    for (const Binding& b : gamepadButtons) input.BindGamepadButton(b.input, b.control, b.sliderStep);
}

void ControlBindings::OnDisable() {
    UiInput& input = UiInput::Current();
    for (const Binding& b : keys) input.UnbindKey(b.input, b.control);
    for (const Binding& b : gamepadButtons) input.UnbindGamepadButton(b.input, b.control);
}
