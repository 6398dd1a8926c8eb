/*
 * Centres a popup's visible items in one row, and retires copies so that the next arrangement
 * passes over them.
 */
#include "map/ItemRow.h"

#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

void ItemRow::Arrange(GameObject* container) {
    if (!container) return;
    std::vector<RectTransform*> items;
    float total = 0.0f;
    for (const auto& child : container->children()) {
        if (!child->activeSelf() || child->destroyPending()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) {
            items.push_back(rt);
            total += rt->sizeDelta().x;
        }
    }
    if (items.empty()) return;
    total += kSpacing * static_cast<float>(items.size() - 1);
    // Starts at the row's left edge. Widths 100 and 60 with the gap of 24 make 184, so x starts at
    // -92 and the centres land at -42 and 62.
    float x = -0.5f * total;
    for (RectTransform* rt : items) {
        rt->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
        rt->SetPivot(Vector2(0.5f, 0.5f));
        rt->SetAnchoredPosition(Vector2(x + 0.5f * rt->sizeDelta().x, 0.0f));
        x += rt->sizeDelta().x + kSpacing;
    }
}

void ItemRow::Remove(GameObject* copy) {
    if (!copy) return;
    copy->SetActive(false);
    GameObject::Destroy(copy);
}
