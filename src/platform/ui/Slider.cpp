/*
 * Turns presses and drags into a value inside a range, and shows that value by moving the anchors
 * of a fill and a handle. A pointer position becomes a fraction of the slide area, then a value,
 * and ends in Set, the one place that stores a value and notifies. Clean runs on each value before
 * it is stored, and again when the range or the rounding changes. The visuals are derived from the
 * stored value and never read back.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

void Slider::SetMinValue(float v) {
    min_ = v;
    // Cleaning the old value against the new bound may move it, and that notifies: with value 2 in
    // 0..10, raising the minimum to 5 stores 5 and runs onValueChanged.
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
    // A NaN passes through std::clamp unchanged and compares unequal to itself, so Set would
    // report a change each time.
    if (std::isnan(v)) v = min_;
    // The bounds may be reversed, even if only briefly while both are being set, and std::clamp
    // needs them in order.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (!wholeNumbers_) return v;
    // Rounding must not leave the range when the bounds are not whole themselves.
    const float wholeLo = std::ceil(lo), wholeHi = std::floor(hi);
    // A range such as 0.2 to 0.8 holds no whole number (1 > 0), so the value stays unrounded; 0.5
    // to 3.4 allows 1 to 3.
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
    // Redrawn even when the value is the same, since a new range moves it: 5 is at 0.5 of 0..10
    // but at 0.25 of 0..20. Storing comes before the event, so listeners read the new value.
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
    // Interface space runs upwards, so "bottom to top" fills from anchor y = 0, like left to right.
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    // At n = 0.25 a normal direction fills 0 to 0.25; a reversed one fills 0.75 to 1, with the
    // handle at 0.75.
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

namespace {
// The last half pixel at each end of the slide area stands for the end itself, so a finger (or a
// script) at the very edge reaches the minimum or maximum exactly although a rectangle's far edge
// is not part of it.
constexpr float kEndZone = 0.5f;

float AlongFromPointer(float coordinate, float start, float length) {
    if (length <= 0.0f) return 0.0f;
    const float d = coordinate - start;
    if (d <= kEndZone) return 0.0f;
    if (d >= length - kEndZone) return 1.0f;
    return d / length;
}

float PointerFromAlong(float n, float start, float length) {
    if (n <= 0.0f) return start + std::min(kEndZone, length) * 0.5f;
    // Aims at the middle of the end zone, so that AlongFromPointer gives exactly 1 back: start 100
    // and length 200 give 299.75, which is past 299.5.
    if (n >= 1.0f) return start + length - std::min(kEndZone, length) * 0.5f;
    return start + length * n;
}
}  // namespace

Vector2 Slider::ScreenPointForValue(float v) const {
    RectTransform* a = area();
    if (!a) return Vector2(0.0f);
    const UiRect r = a->screenRect();
    const float n = max_ == min_ ? 0.0f : std::clamp((Clean(v) - min_) / (max_ - min_), 0.0f, 1.0f);
    switch (direction_) {
        case Direction::LeftToRight:
            return Vector2(PointerFromAlong(n, r.x, r.width), r.center().y);
        case Direction::RightToLeft:
            return Vector2(PointerFromAlong(1.0f - n, r.x, r.width), r.center().y);
        case Direction::BottomToTop:
            return Vector2(r.center().x, PointerFromAlong(n, r.y, r.height));
        case Direction::TopToBottom:
            return Vector2(r.center().x, PointerFromAlong(1.0f - n, r.y, r.height));
    }
    return r.center();
}

void Slider::SetFromPointer(Vector2 screen) {
    RectTransform* a = area();
    // The press and each drag step both pass here, so a slider disabled in mid-drag stops
    // following the pointer.
    if (!a || !IsInteractable()) return;
    const UiRect r = a->screenRect();
    float n = 0.0f;
    switch (direction_) {
        case Direction::LeftToRight:
            n = AlongFromPointer(screen.x, r.x, r.width);
            break;
        case Direction::RightToLeft:
            n = 1.0f - AlongFromPointer(screen.x, r.x, r.width);
            break;
        case Direction::BottomToTop:
            n = AlongFromPointer(screen.y, r.y, r.height);
            break;
        case Direction::TopToBottom:
            n = 1.0f - AlongFromPointer(screen.y, r.y, r.height);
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
