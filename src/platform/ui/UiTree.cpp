/*
 * Flattens the canvas hierarchy into a sequence of elements with their rectangles worked out, by
 * recursion from each root canvas. Rectangles and clips are passed down by value, so one branch
 * cannot affect its siblings. Drawing and hit testing share this one walk, which keeps what is
 * seen and what is touched in step; the hit list is merely reversed at the end.
 */
#include "platform/ui/UiTree.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace {

void WalkObject(GameObject* object, Canvas* canvas, const UiRect& parentRect, const UiRect& clip,
                bool clipped, float scale, bool isRoot, const std::function<void(const UiElement&)>& visit) {
    if (!object->activeSelf()) return;
    RectTransform* rt = object->GetComponent<RectTransform>();
    if (!rt) return;
    UiElement e;
    e.object = object;
    e.rectTransform = rt;
    e.canvas = canvas;
    // A root has no parent rectangle to be laid out in, so it takes the canvas's own.
    e.canvasRect = isRoot ? canvas->rect() : rt->ComputeRect(parentRect);
    e.screenRect = e.canvasRect.Scaled(scale);
    e.scale = scale;
    e.screenClip = clip;
    e.clipped = clipped;
    visit(e);
    UiRect childClip = clip;
    bool childClipped = clipped;
    // A mask narrows only the clip handed to the children; this object was already visited with
    // the clip it inherited. Nested masks intersect: x 0..100 inside x 50..150 leaves 50..100. The
    // separate flag is needed because an empty clip rectangle can also mean that no mask applies.
    if (RectMask* mask = object->GetComponent<RectMask>(); mask && mask->enabled()) {
        childClip = clipped ? clip.Intersect(e.screenRect) : e.screenRect;
        childClipped = true;
    }
    // Children may be added while visiting (a listener building content); walk a snapshot.
    std::vector<GameObject*> children;
    // Taken after visit(e), so children added during this object's own visit are walked now, but
    // siblings added while a child is visited are not.
    children.reserve(object->children().size());
    for (auto& c : object->children()) children.push_back(c.get());
    for (GameObject* child : children)
        WalkObject(child, canvas, e.canvasRect, childClip, childClipped, scale, false, visit);
}

}  // namespace

void UiTree::Walk(const std::function<void(const UiElement&)>& visit) {
    for (Canvas* canvas : Canvas::RootCanvasesBottomFirst()) {
        const float scale = canvas->scaleFactor();
        WalkObject(canvas->gameObject(), canvas, canvas->rect(), UiRect(), false, scale, true, visit);
    }
}

std::vector<UiDrawItem> UiTree::DrawList() {
    std::vector<UiDrawItem> items;
    Walk([&](const UiElement& e) {
        for (auto& c : e.object->components()) {
            if (!c->enabled()) continue;
            if (auto* image = dynamic_cast<const Image*>(c.get()))
                items.push_back(UiDrawItem{e, image, nullptr});
            else if (auto* label = dynamic_cast<const Label*>(c.get()))
                items.push_back(UiDrawItem{e, nullptr, label});
        }
    });
    return items;
}

std::vector<Graphic*> UiTree::Raycast(Vector2 screen) {
    std::vector<Graphic*> hits;
    Walk([&](const UiElement& e) {
        // Returning skips this element only; its children are still walked, so a child that
        // extends beyond its parent can be hit there.
        if (!e.screenRect.Contains(screen)) return;
        if (e.clipped && !e.screenClip.Contains(screen)) return;
        for (auto& c : e.object->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && c->enabled() && g->raycastTarget()) {
                hits.push_back(g);
                // One entry per object, even if several of its components are raycast targets.
                break;
            }
        }
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}
