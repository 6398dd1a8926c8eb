#pragma once
#include "platform/runtime/Math.h"

class Canvas;

// One pointer's event as a control receives it. Positions are in screen pixels (UiScreen: origin
// lower-left, y upwards).
struct PointerEvent {
    int pointerId = 0;
    Vector2 position{0.0f};
    Vector2 pressPosition{0.0f};  // where this pointer went down
    Vector2 delta{0.0f};          // since the previous event of this pointer
    Vector2 scroll{0.0f};         // wheel notches (y > 0: away from the user)
    Canvas* canvas = nullptr;     // the canvas of the control, for converting to reference pixels
};
