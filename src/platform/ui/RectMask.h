#pragma once
#include "platform/runtime/Component.h"

// Clips everything below its object to the object's rectangle, for drawing and for hits alike
// (the viewport of a scroll view).
class RectMask : public Component {};
