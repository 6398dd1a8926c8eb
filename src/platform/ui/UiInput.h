#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

class Graphic;
class KeyboardHandler;
class UiControl;

// Pointer, wheel, key and gamepad input for the interface, dispatched to the controls at once.
//
// Feeding it (the desktop backend, from SDL events, before Runtime::Frame):
//   - UiScreen::SetSize(w, h) with the window size in window pixels (SDL_GetWindowSize), at
//     start-up and on every resize. Every position below is a screen position in those pixels
//     with the origin at the lower-left and y upwards: pass UiScreen::FromWindow(x, y) for SDL's
//     mouse positions and UiScreen::FromWindow(x * w, y * h) for its normalised touch positions.
//   - Mouse: PointerDown/Up(UiInput::kMouse, pos) for the left button, MouseMove(pos) for every
//     motion (it drags while the button is down; the wheel scrolls where the mouse is), and
//     Wheel(Vector2(x, y)) with SDL's notches (y > 0 away from the user, x > 0 to the right).
//     Ignore the mouse events SDL makes up from touches (`which == SDL_TOUCH_MOUSEID`).
//   - Touch: PointerDown/Move/Up(fingerId, pos), one id per finger (any int except kMouse and
//     ids from kSyntheticBase on).
//   - Keys: KeyDown/KeyUp(SDL_GetKeyName(sym)) — "Right", "Space", "Return", "A"; skip repeats.
//     Typed text (SDL_TEXTINPUT) goes to Text(utf8); only a keyboard handler (the debug console)
//     reads it, and while it takes the keyboard no key presses a control.
//   - Gamepad: GamepadButtonDown/Up(SDL_GameControllerGetStringForButton(b)) — "a", "dpright".
//
// A tap is down and up on the same control. A drag past kDragThreshold pixels that starts on a
// button inside a scroll view scrolls and cancels the tap. A key or gamepad button bound to a
// control name presses that control exactly as a finger on its centre would: it goes through the
// same hit test, so a control under an open popup's panel, hidden or not interactable, is not
// pressed. Held down it holds (hold buttons); a binding with a slider step moves a slider instead.
// Main thread only.
class UiInput {
public:
    static constexpr int kMouse = -1;
    static constexpr int kSyntheticBase = 1 << 24;  // ids of presses made by keys and scripts
    static constexpr float kDragThreshold = 10.0f;

    static UiInput& Current();
    static void ResetForTests();

    // What a press at a screen point reaches: the topmost raycast target and the controls at or
    // above it that take presses, drags and the wheel (any of them may be null).
    struct Target {
        Graphic* hit = nullptr;
        UiControl* press = nullptr;
        UiControl* drag = nullptr;
        UiControl* scroll = nullptr;
    };
    static Target Resolve(Vector2 screen);
    // A press at this point would reach `control` (as its press or drag target).
    static bool Reaches(const UiControl* control, Vector2 screen);
    // Any raycast target (a control or a panel) lies under the point.
    static bool IsOverUi(Vector2 screen);

    void PointerDown(int id, Vector2 screen);
    void PointerMove(int id, Vector2 screen);
    void PointerUp(int id, Vector2 screen);
    // The system took the pointer away (touch cancelled): released without a click.
    void PointerCancel(int id);
    void MouseMove(Vector2 screen);
    void Wheel(Vector2 notches) { WheelAt(mouse_, notches); }
    void WheelAt(Vector2 screen, Vector2 notches);

    void KeyDown(std::string_view key);
    void KeyUp(std::string_view key);
    bool IsKeyHeld(std::string_view key) const { return keys_.held.count(std::string(key)) > 0; }
    void GamepadButtonDown(std::string_view button);
    void GamepadButtonUp(std::string_view button);
    bool IsGamepadButtonHeld(std::string_view b) const { return pad_.held.count(std::string(b)) > 0; }
    // Typed text; see KeyboardHandler.
    void Text(std::string_view utf8);

    // At most one handler takes the keyboard first; null gives it back to the bindings. Not owned.
    void SetKeyboardHandler(KeyboardHandler* handler) { keyboard_ = handler; }
    KeyboardHandler* keyboardHandler() const { return keyboard_; }

    // Every input handed to the calls above, as it arrives and before it acts (the presses that
    // key bindings make on their own are not reported: replaying the key makes them again).
    // The input recorder listens here.
    struct Input {
        enum class Kind { PointerDown, PointerMove, PointerUp, PointerCancel, MouseMove, Wheel, KeyDown, KeyUp,
                          PadDown, PadUp, Text };
        Kind kind;
        int pointer = 0;
        Vector2 position{0.0f};
        Vector2 notches{0.0f};
        std::string name;  // key, button or text
    };
    using Observer = std::function<void(const Input&)>;
    void SetObserver(Observer observer) { observer_ = std::move(observer); }

    // Binds an input name to a control name or path (UiFind). A slider step other than 0 moves a
    // slider by that much per press instead of pressing it. One input may drive several controls.
    void BindKey(std::string key, std::string control, float sliderStep = 0.0f);
    void BindGamepadButton(std::string button, std::string control, float sliderStep = 0.0f);
    // Removes one binding of that input to that control (the most recent, if it was made twice),
    // so a scene that binds its keys when it opens can take exactly those back when it closes.
    void UnbindKey(std::string_view key, std::string_view control);
    void UnbindGamepadButton(std::string_view button, std::string_view control);
    void ClearBindings();

    struct Touch {
        int id;
        Vector2 position;
        Vector2 pressPosition;
    };
    // Pointers that are down now (fingers, the mouse button and script taps), in the order they
    // went down; presses made by keys are not touches.
    std::vector<Touch> touches() const;
    int touchCount() const { return static_cast<int>(touches().size()); }
    bool IsPointerDown(int id) const { return pointers_.count(id) > 0; }
    Vector2 mousePosition() const { return mouse_; }

    // A fresh id for a press made on a player's behalf (keys, scripts).
    int NewSyntheticId() { return nextSynthetic_++; }

private:
    struct Pointer {
        Vector2 position{0.0f};
        Vector2 pressPosition{0.0f};
        Ref<UiControl> press;
        Ref<UiControl> drag;
        bool dragging = false;
        bool eligibleForClick = true;
        int order = 0;
    };
    struct Binding {
        std::string control;
        float sliderStep;
    };
    struct HeldPress {
        int pointerId;
        Vector2 position;
    };
    struct InputSet {
        std::map<std::string, std::vector<Binding>, std::less<>> bindings;
        std::map<std::string, std::vector<HeldPress>, std::less<>> held;
    };
    static void Unbind(InputSet& set, std::string_view name, std::string_view control);
    void InputDown(InputSet& set, std::string_view name);
    void InputUp(InputSet& set, std::string_view name);
    void Release(int id, Vector2 screen, bool allowClick);
    // Reports an input that comes from outside (not from a binding's own press).
    void Report(Input::Kind kind, int pointer, Vector2 position, std::string_view name = {},
                Vector2 notches = Vector2(0.0f));

    std::map<int, Pointer> pointers_;
    InputSet keys_;
    InputSet pad_;
    Vector2 mouse_{0.0f};
    int nextSynthetic_ = kSyntheticBase;
    int nextOrder_ = 0;
    KeyboardHandler* keyboard_ = nullptr;
    Observer observer_;
    int nesting_ = 0;  // > 0 while an input is being handled: nested calls are not reported
};
