#pragma once
#include "platform/runtime/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiEvent.h"

// Content larger than its viewport, moved by dragging or by the wheel. Movement is clamped: the
// content never leaves a gap inside the viewport, and content smaller than the viewport stays
// at its start (its top edge, its left edge). Moving changes the content's anchoredPosition only. A button
// inside the content still takes taps; a drag that starts on it past the drag threshold scrolls instead.
class ScrollView : public UiControl {
public:
    UiEvent<Vector2> onScrolled;  // the content's new anchored position

    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    void SetContent(RectTransform* content) { content_ = content; }
    RectTransform* viewport() const;
    RectTransform* content() const { return content_.get(); }
    bool horizontal() const { return horizontal_; }
    bool vertical() const { return vertical_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    void SetVertical(bool v) { vertical_ = v; }
    // Reference pixels per wheel notch.
    float scrollSensitivity() const { return sensitivity_; }
    void SetScrollSensitivity(float s) { sensitivity_ = s; }

    // Moves the content by `delta` reference pixels (only along enabled axes), then clamps.
    void ScrollBy(Vector2 delta);
    // Puts the content back inside its limits (after its size changed).
    void Clamp();

    bool handlesDrag() const override { return true; }
    bool handlesScroll() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;

private:
    Vector2 ClampedPosition(Vector2 anchored) const;
    void MoveTo(Vector2 anchored);

    Ref<RectTransform> viewport_;
    Ref<RectTransform> content_;
    bool horizontal_ = false;
    bool vertical_ = true;
    float sensitivity_ = 60.0f;
    Vector2 dragStartContent_{0.0f};
    Vector2 dragStartPointer_{0.0f};
};
