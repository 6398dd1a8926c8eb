#pragma once
#include "platform/runtime/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiEvent.h"

// A value between minValue and maxValue, set by pressing or dragging along the slider: the
// pointer's place along `slideArea` (the slider's own rectangle if none) picks the value, rounded
// when `wholeNumbers` is set. onValueChanged runs only when the value actually changes.
// The optional `fillRect` and `handleRect` are kept in step with the value through their anchors,
// so the renderer draws them as plain images.
class Slider : public UiControl {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    Direction direction() const { return direction_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);
    void SetDirection(Direction d);

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); notifies when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 between min and max.
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void SetSlideArea(RectTransform* area) { slideArea_ = area; }
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);
    // The screen point along the slide area's centre line that stands for `value` (what a player
    // would press to pick it).
    Vector2 ScreenPointForValue(float v) const;

    bool handlesPress() const override { return true; }
    bool handlesDrag() const override { return true; }
    bool dragsAtOnce() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    float Clean(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screen);
    void UpdateVisuals();
    RectTransform* area() const;

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.0f;
    Ref<RectTransform> slideArea_;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};
