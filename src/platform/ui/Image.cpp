/*
 * Narrows an image's rectangle and its texture range by the same fractions, so a partly filled
 * sprite is cropped, not squeezed.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

void Image::SetFillAmount(float amount) {
    // std::clamp would let NaN through, because comparisons with NaN are false.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

UiRect Image::FilledRect(const UiRect& full, float* u0, float* u1) const {
    float lo = 0.0f, hi = 1.0f;
    if (fillMethod_ == FillMethod::Horizontal) {
        if (fillOrigin_ == FillOrigin::Left)
            hi = fillAmount_;
        else
            lo = 1.0f - fillAmount_;
    }
    if (u0) *u0 = lo;
    if (u1) *u1 = hi;
    return UiRect(full.x + full.width * lo, full.y, full.width * (hi - lo), full.height);
}
