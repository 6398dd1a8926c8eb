#pragma once
#include <string_view>

// Where the desktop backend sends the player's input, on the main thread, during BeginFrame.
// Positions are window pixels from the top-left. The mouse is pointer 0 (a single touch: it
// reports moves only while the left button is held); touch fingers are pointers 1 and up.
// Keys are SDL's key names ("A", "Space", "Left", "Escape"); gamepad buttons and axes are SDL's
// game-controller names ("a", "start", "dpup"; "leftx", "triggerright"), axes in -1..1.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void PointerDown(int id, float x, float y) {}
    virtual void PointerMove(int id, float x, float y) {}
    virtual void PointerUp(int id, float x, float y) {}
    // The mouse moved with no button held (hover; the wheel scrolls where the mouse is).
    virtual void MouseMove(float x, float y) {}
    virtual void Scroll(float dx, float dy) {}
    virtual void Key(std::string_view name, bool down) {}
    // Typed text (UTF-8), as the keyboard layout makes it.
    virtual void Text(std::string_view utf8) {}
    virtual void GamepadButton(std::string_view name, bool down) {}
    virtual void GamepadAxis(std::string_view name, float value) {}
};
