#pragma once
#include "platform/input/InputSink.h"

// Hands the desktop's input to the interface (UiInput::Current()): the mouse as UiInput::kMouse,
// fingers by their pointer numbers, keys and gamepad buttons by name; window positions turned
// into the interface's screen space (origin lower-left, y up). The desktop backend's default sink.
class UiInputSink : public InputSink {
public:
    void PointerDown(int id, float x, float y) override;
    void PointerMove(int id, float x, float y) override;
    void PointerUp(int id, float x, float y) override;
    void MouseMove(float x, float y) override;
    void Scroll(float dx, float dy) override;
    void Key(std::string_view name, bool down) override;
    void Text(std::string_view utf8) override;
    void GamepadButton(std::string_view name, bool down) override;
};
