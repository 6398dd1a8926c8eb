/*
 * Forwards desktop input events to whichever UiInput is current when each one arrives, keeping no
 * state of its own. Pointer calls pass through two helpers that translate the id and the position;
 * wheel, key, text and button events go on as they came. Gamepad axes are not overridden here, so
 * they end in InputSink's empty default.
 */
#include "platform/desktop/UiInputSink.h"

#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"

namespace {
// Pointer 0 becomes UiInput::kMouse; finger 3 stays 3.
int PointerId(int id) {
    return id == 0 ? UiInput::kMouse : id;
}
// Window pixels (top-left, y down) to interface screen space (lower-left, y up).
Vector2 Screen(float x, float y) {
    return UiScreen::FromWindow(x, y);
}
}  // namespace

void UiInputSink::PointerDown(int id, float x, float y) {
    UiInput::Current().PointerDown(PointerId(id), Screen(x, y));
}
void UiInputSink::PointerMove(int id, float x, float y) {
    UiInput::Current().PointerMove(PointerId(id), Screen(x, y));
}
void UiInputSink::PointerUp(int id, float x, float y) {
    UiInput::Current().PointerUp(PointerId(id), Screen(x, y));
}
void UiInputSink::MouseMove(float x, float y) {
    UiInput::Current().MouseMove(Screen(x, y));
}
// These are amounts, not a position, so Screen must not flip them.
void UiInputSink::Scroll(float dx, float dy) {
    UiInput::Current().Wheel({dx, dy});
}

void UiInputSink::Key(std::string_view name, bool down) {
    if (down)
        UiInput::Current().KeyDown(name);
    else
        UiInput::Current().KeyUp(name);
}

void UiInputSink::Text(std::string_view utf8) {
    UiInput::Current().Text(utf8);
}

void UiInputSink::GamepadButton(std::string_view name, bool down) {
    if (down)
        UiInput::Current().GamepadButtonDown(name);
    else
        UiInput::Current().GamepadButtonUp(name);
}
