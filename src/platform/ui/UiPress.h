#pragma once
#include <string>
#include <string_view>

#include "platform/runtime/Math.h"

class UiControl;

// Finds a control the way a player's finger would reach it and presses it through UiInput: by
// name or path among active objects (UiFind), on a canvas, interactable, and not covered where
// the finger lands (its centre; a slider where it shows the wanted value; the wheel where the
// scroll view takes it). Shared by the input scripts, the drivers and the autoplay bot, so a
// control that defeats a player defeats them all the same way. Main thread only.
class UiPress {
public:
    enum class Aim { Centre, SliderValue, Wheel };

    // The control and the screen point a press lands on; null with `problem` naming why ("no
    // active control named ...", "... is not interactable", "... cannot be tapped: a tap there
    // reaches ...").
    static UiControl* Find(std::string_view name, Vector2* point, std::string* problem, Aim aim = Aim::Centre,
                           float sliderValue = 0.0f);
    // A tap: down and up at once at the point.
    static void TapAt(Vector2 point);
    // Finds and taps; false (with `problem`) when the control cannot be reached.
    static bool Tap(std::string_view name, std::string* problem = nullptr);
    // Presses a slider where it shows `value`; false (with `problem`) when it cannot be reached
    // or is no slider.
    static bool Slide(std::string_view name, float value, std::string* problem = nullptr);
};
