/*
 * Eases clamped progress; InOutSine at 0.25 gives -(0.707 - 1) * 0.5, about 0.146, a slow start.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutSine:
            return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) * 0.5f;
    }
    return t;
}
