#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/ui/UiRect.h"

class Canvas;

// Where an interface object sits inside its parent's rectangle, in canvas reference pixels.
// Interface space: origin lower-left, y upwards (as in the editor tools); so anchor (0, 0) is the
// parent's lower-left corner, (1, 1) its upper-right, pivot (0, 1) a rectangle's upper-left corner,
// and a positive anchoredPosition.y moves the object up.
//   anchor box  = parent rectangle spanned by anchorMin..anchorMax
//   size        = anchor box size + sizeDelta
//   pivot point = anchor box min + anchor box size * pivot + anchoredPosition
//   rectangle   = size placed so that `pivot` (0..1 inside it) lies on the pivot point
// The object carrying the root Canvas always covers the whole canvas, whatever its own values.
class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetPivot(Vector2 v) { pivot_ = v; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
    // Stretches over the whole parent (anchors 0..1, no offsets).
    void Stretch();

    // This rectangle for a given parent rectangle (both in the same units).
    UiRect ComputeRect(const UiRect& parent) const;
    // In reference pixels of its canvas, walking up through the parents' rectangles.
    UiRect canvasRect() const;
    // In screen pixels (canvasRect times the canvas's scale factor).
    UiRect screenRect() const;
    // The root canvas this object is drawn on, or null outside any canvas.
    Canvas* canvas() const;

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0.0f, 0.0f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};
