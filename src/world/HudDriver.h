#pragma once
#include <string>

#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

class HoldButton;
class Slider;

// Drives through the driving screen as a player's fingers would: it holds and releases the gas
// and brake pedals and the steering buttons, and moves the shift lever, by pressing those controls
// where they are on screen (UiInput, like a script's taps). So the screen shows what it does (the
// lit pedal, the lever at D) and everything downstream of the screen (the input events, the log,
// InputManager, the truck) sees a player's input and nothing else.
//
// Usage: call the wishes every frame (or whenever they change); a wish equal to the current
// state does nothing. Bind() is called on demand and finds the controls by name among active
// objects ("UseGas", "UseBrakes", "UseSteering:-1", "UseSteering:1", "shiftSlider"); a control
// that cannot be reached (covered by a popup, hidden) is not pressed and the wish reports false.
// ReleaseAll() lets go of everything (call it when the driver stops, or before its screen goes).
// Main thread only.
class HudDriver {
public:
    HudDriver() = default;
    ~HudDriver();
    HudDriver(const HudDriver&) = delete;
    HudDriver& operator=(const HudDriver&) = delete;

    // Hold (true) or release (false) a pedal.
    bool SetGas(bool held);
    bool SetBrakes(bool held);
    // -1 holds the left button, 1 the right one, 0 neither.
    bool SetSteering(int direction);
    // Moves the lever to a position (0 park, 1 reverse, 2 neutral, 3 drive) with one tap on it.
    bool SetLever(int position);
    void ReleaseAll();
    // One tap on any other control of the screen by name ("ResetVehicle"); false if unreachable.
    bool Tap(const std::string& control);

    bool gas() const { return gas_.id >= 0; }
    bool brakes() const { return brakes_.id >= 0; }
    int steering() const { return left_.id >= 0 ? -1 : right_.id >= 0 ? 1 : 0; }
    // The lever's position as the screen shows it, -1 without a lever.
    int lever() const;

private:
    struct Press {
        Ref<HoldButton> button;
        int id = -1;
        Vector2 point{0.0f};
    };
    bool Bind();
    bool Hold(Press& press, bool held);

    Press gas_, brakes_, left_, right_;
    Ref<Slider> lever_;
    bool warned_ = false;
};
