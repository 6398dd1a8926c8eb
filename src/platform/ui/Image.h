#pragma once
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"

// A rectangle filled with a sprite (by name; empty draws the plain colour), tinted by its colour.
// A horizontally filled image shows only the part `fillAmount` (0..1) of its width, from the left
// or the right edge (progress bars).
class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal };
    enum class FillOrigin { Left, Right };

    Image() : Graphic(true) {}

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // The part of `full` that is drawn and the matching horizontal texture range [u0, u1].
    UiRect FilledRect(const UiRect& full, float* u0 = nullptr, float* u1 = nullptr) const;

private:
    std::string sprite_;
    FillMethod fillMethod_ = FillMethod::None;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    float fillAmount_ = 1.0f;
};
