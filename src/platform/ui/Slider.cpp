#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::Clean(float v) const {
    if (std::isnan(v)) v = min_;
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (!wholeNumbers_) return v;
    // Rounding must not leave the range when the bounds are not whole themselves.
    const float wholeLo = std::ceil(lo), wholeHi = std::floor(hi);
    if (wholeLo > wholeHi) return v;
    return std::clamp(std::round(v), wholeLo, wholeHi);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    const float cleaned = Clean(v);
    const bool changed = cleaned != value_;
    value_ = cleaned;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* fill) {
    fillRect_ = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    handleRect_ = handle;
    UpdateVisuals();
}

RectTransform* Slider::area() const {
    if (RectTransform* a = slideArea_.get()) return a;
    return gameObject()->GetComponent<RectTransform>();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    // Interface space runs downwards, so "bottom to top" fills from anchor y = 1 up to 1 - n.
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::BottomToTop;
    const float lo = reversed ? 1.0f - n : 0.0f;
    const float hi = reversed ? 1.0f : n;
    const float at = reversed ? 1.0f - n : n;
    if (RectTransform* fill = fillRect_.get()) {
        if (horizontal)
            fill->SetAnchors(Vector2(lo, 0.0f), Vector2(hi, 1.0f));
        else
            fill->SetAnchors(Vector2(0.0f, lo), Vector2(1.0f, hi));
    }
    if (RectTransform* handle = handleRect_.get()) {
        if (horizontal)
            handle->SetAnchors(Vector2(at, 0.0f), Vector2(at, 1.0f));
        else
            handle->SetAnchors(Vector2(0.0f, at), Vector2(1.0f, at));
    }
}

Vector2 Slider::ScreenPointForValue(float v) const {
    RectTransform* a = area();
    if (!a) return Vector2(0.0f);
    const UiRect r = a->screenRect();
    float n = max_ == min_ ? 0.0f : std::clamp((Clean(v) - min_) / (max_ - min_), 0.0f, 1.0f);
    switch (direction_) {
        case Direction::LeftToRight:
            return Vector2(r.x + r.width * n, r.center().y);
        case Direction::RightToLeft:
            return Vector2(r.x + r.width * (1.0f - n), r.center().y);
        case Direction::TopToBottom:
            return Vector2(r.center().x, r.y + r.height * n);
        case Direction::BottomToTop:
            return Vector2(r.center().x, r.y + r.height * (1.0f - n));
    }
    return r.center();
}

void Slider::SetFromPointer(Vector2 screen) {
    RectTransform* a = area();
    if (!a || !IsInteractable()) return;
    const UiRect r = a->screenRect();
    float n = 0.0f;
    switch (direction_) {
        case Direction::LeftToRight:
            n = r.width > 0 ? (screen.x - r.x) / r.width : 0.0f;
            break;
        case Direction::RightToLeft:
            n = r.width > 0 ? 1.0f - (screen.x - r.x) / r.width : 0.0f;
            break;
        case Direction::TopToBottom:
            n = r.height > 0 ? (screen.y - r.y) / r.height : 0.0f;
            break;
        case Direction::BottomToTop:
            n = r.height > 0 ? 1.0f - (screen.y - r.y) / r.height : 0.0f;
            break;
    }
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    SetFromPointer(e.position);
}
void Slider::OnDrag(const PointerEvent& e) {
    SetFromPointer(e.position);
}
