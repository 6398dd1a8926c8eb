#include "platform/ui/ScrollView.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

RectTransform* ScrollView::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

Vector2 ScrollView::ClampedPosition(Vector2 anchored) const {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return anchored;
    const Vector2 original = c->anchoredPosition();
    // Where the content would be at `anchored`, in the same units as the viewport.
    const UiRect view = v->canvasRect();
    UiRect rect = c->canvasRect();
    const Vector2 shift = anchored - original;
    rect.x += shift.x;
    rect.y += shift.y;
    Vector2 fix(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const bool enabled = axis == 0 ? horizontal_ : vertical_;
        if (!enabled) continue;
        const float cMin = rect.min()[axis], cSize = rect.size()[axis];
        const float vMin = view.min()[axis], vSize = view.size()[axis];
        const float cMax = cMin + cSize, vMax = vMin + vSize;
        if (cSize <= vSize) {
            // Smaller than the viewport: pinned to its start, the left edge or the top edge.
            fix[axis] = axis == 0 ? vMin - cMin : vMax - cMax;
        } else if (cMin > vMin) {
            fix[axis] = vMin - cMin;  // a gap below or to the left
        } else if (cMax < vMax) {
            fix[axis] = vMax - cMax;  // a gap above or to the right
        }
    }
    return anchored + fix;
}

void ScrollView::MoveTo(Vector2 anchored) {
    RectTransform* c = content_.get();
    if (!c) return;
    const Vector2 target = ClampedPosition(anchored);
    if (target == c->anchoredPosition()) return;
    c->SetAnchoredPosition(target);
    onScrolled.Invoke(target);
}

void ScrollView::ScrollBy(Vector2 delta) {
    RectTransform* c = content_.get();
    if (!c) return;
    if (!horizontal_) delta.x = 0.0f;
    if (!vertical_) delta.y = 0.0f;
    MoveTo(c->anchoredPosition() + delta);
}

void ScrollView::Clamp() {
    if (RectTransform* c = content_.get()) MoveTo(c->anchoredPosition());
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    if (RectTransform* c = content_.get()) dragStartContent_ = c->anchoredPosition();
    dragStartPointer_ = e.pressPosition;  // the content sticks to the finger from where it went down
}

void ScrollView::OnDrag(const PointerEvent& e) {
    RectTransform* c = content_.get();
    if (!c || !IsInteractable()) return;
    const float scale = e.canvas ? e.canvas->scaleFactor() : 1.0f;
    Vector2 delta = (e.position - dragStartPointer_) / scale;
    if (!horizontal_) delta.x = 0.0f;
    if (!vertical_) delta.y = 0.0f;
    MoveTo(dragStartContent_ + delta);
}

void ScrollView::OnScroll(const PointerEvent& e) {
    if (!IsInteractable()) return;
    // A notch away from the user shows what is above: the content moves down. A notch to the
    // right shows what is to the right: the content moves left.
    ScrollBy(Vector2(-e.scroll.x, -e.scroll.y) * sensitivity_);
}
