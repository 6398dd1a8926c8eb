#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/UiScreen.h"

float Canvas::scaleFactor() const {
    const Vector2 screen = UiScreen::size();
    const float ref_w = std::max(1.0f, referenceResolution_.x);
    const float ref_h = std::max(1.0f, referenceResolution_.y);
    const float logWidth = std::log2(screen.x / ref_w);
    const float logHeight = std::log2(screen.y / ref_h);
    return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

UiRect Canvas::rect() const {
    const Vector2 size = UiScreen::size() / scaleFactor();
    return UiRect(0.0f, 0.0f, size.x, size.y);
}

std::vector<Canvas*> Canvas::RootCanvasesBottomFirst() {
    std::vector<Canvas*> roots;
    for (Canvas* c : SceneManager::FindObjectsOfType<Canvas>()) {
        if (!c->isActiveAndEnabled()) continue;
        GameObject* parent = c->gameObject()->parent();
        if (parent && parent->GetComponentInParent<Canvas>()) continue;
        roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    return roots;
}
