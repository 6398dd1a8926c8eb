/*
 * Resolves anchored layout by recursion: canvasRect climbs the parents to the root canvas's
 * rectangle, ComputeRect then places each child on the way back down, and screenRect scales the
 * result to pixels.
 */
#include "platform/ui/RectTransform.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiScreen.h"

void RectTransform::Stretch() {
    anchorMin_ = Vector2(0.0f);
    anchorMax_ = Vector2(1.0f);
    anchoredPosition_ = Vector2(0.0f);
    sizeDelta_ = Vector2(0.0f);
}

UiRect RectTransform::ComputeRect(const UiRect& parent) const {
    const Vector2 boxMin = parent.min() + anchorMin_ * parent.size();
    const Vector2 boxSize = (anchorMax_ - anchorMin_) * parent.size();
    const Vector2 size = boxSize + sizeDelta_;
    const Vector2 pivotPoint = boxMin + boxSize * pivot_ + anchoredPosition_;
    // On one axis, a parent from 0 to 200 with anchors and pivot 0.5, position 10 and sizeDelta
    // 100 gives pivot point 110 and minimum 60.
    const Vector2 min = pivotPoint - size * pivot_;
    return UiRect(min.x, min.y, size.x, size.y);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The loop does not stop at the first canvas, so the outermost one wins.
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

UiRect RectTransform::canvasRect() const {
    GameObject* self = gameObject();
    if (Canvas* own = self->GetComponent<Canvas>()) {
        // A canvas nested below another fails this test and is laid out like an ordinary object.
        if (!self->parent() || !self->parent()->GetComponentInParent<Canvas>()) return own->rect();
    }
    GameObject* parent = self->parent();
    if (RectTransform* p = parent ? parent->GetComponent<RectTransform>() : nullptr)
        return ComputeRect(p->canvasRect());
    // Outside any canvas: lay out against the default reference screen.
    return ComputeRect(UiRect(0.0f, 0.0f, UiScreen::kDefaultWidth, UiScreen::kDefaultHeight));
}

UiRect RectTransform::screenRect() const {
    Canvas* c = canvas();
    return canvasRect().Scaled(c ? c->scaleFactor() : 1.0f);
}
