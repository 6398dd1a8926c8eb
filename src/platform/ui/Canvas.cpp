/*
 * Works out a canvas's scale and logical size from the screen, and lists the enabled root canvases
 * from bottom to top. Enabling adds a canvas to a shared list; disabling or destroying it takes it
 * out. The order comes from sortOrder first, then from the object's place in the loaded scenes,
 * worked out afresh on each call.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/UiScreen.h"

float Canvas::scaleFactor() const {
    const Vector2 screen = UiScreen::size();
    const float ref_w = std::max(1.0f, referenceResolution_.x);
    const float ref_h = std::max(1.0f, referenceResolution_.y);
    const float logWidth = std::log2(screen.x / ref_w);
    const float logHeight = std::log2(screen.y / ref_h);
    // Blends the two ratios as logarithms, so match_ at 0.5 gives their geometric mean: width
    // ratio 4 and height ratio 1 give 2, not 2.5.
    return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

UiRect Canvas::rect() const {
    const Vector2 size = UiScreen::size() / scaleFactor();
    return UiRect(0.0f, 0.0f, size.x, size.y);
}

std::vector<Canvas*> Canvas::enabled_;

void Canvas::OnEnable() {
    enabled_.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(enabled_, this);
}

Canvas::~Canvas() {
    // Erasing an absent entry does nothing, so this is harmless after OnDisable.
    std::erase(enabled_, this);
}

namespace {

// Where an object comes in a walk of the loaded scenes: its scene's place among them, then its
// index among its siblings at each level from the root down. Compared as a sequence, this is
// the order of a depth-first walk.
std::vector<size_t> HierarchyPlace(const GameObject* object, const std::vector<Scene*>& scenes) {
    std::vector<size_t> place;
    for (const GameObject* o = object; o; o = o->parent()) {
        const Scene* home = o->parent() ? nullptr : o->scene();
        if (!o->parent() && !home) {
            place.push_back(0);
            continue;
        }
        const auto& siblings = o->parent() ? o->parent()->children() : home->rootObjects();
        const auto at = std::find_if(siblings.begin(), siblings.end(), [o](const auto& s) { return s.get() == o; });
        place.push_back(static_cast<size_t>(at - siblings.begin()));
    }
    const Scene* scene = object->scene();
    // A scene that is not among the loaded ones yields scenes.size(), which the caller uses to
    // drop the canvas.
    place.push_back(static_cast<size_t>(std::find(scenes.begin(), scenes.end(), scene) - scenes.begin()));
    // Indices were gathered from the object up to its root, but the comparison needs the scene
    // first.
    std::reverse(place.begin(), place.end());
    return place;
}

}  // namespace

std::vector<Canvas*> Canvas::RootCanvasesBottomFirst() {
    const std::vector<Scene*> scenes = SceneManager::loadedScenes();
    std::vector<std::pair<Canvas*, std::vector<size_t>>> roots;
    for (Canvas* c : enabled_) {
        if (!c->isActiveAndEnabled()) continue;
        GameObject* parent = c->gameObject()->parent();
        if (parent && parent->GetComponentInParent<Canvas>()) continue;
        std::vector<size_t> place = HierarchyPlace(c->gameObject(), scenes);
        if (place.front() == scenes.size()) continue;  // not (or no longer) in a loaded scene
        roots.emplace_back(c, std::move(place));
    }
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
        if (a.first->sortOrder() != b.first->sortOrder()) return a.first->sortOrder() < b.first->sortOrder();
        // A parent sorts before its children: {0, 2} comes before {0, 2, 1}, and both before {1,
        // 0}.
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    out.reserve(roots.size());
    for (const auto& r : roots) out.push_back(r.first);
    return out;
}
