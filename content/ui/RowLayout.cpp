/*
 * Sums the active children's widths, then pins each to the parent's centre line, left to right.
 */
#include "content/ui/RowLayout.h"

#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

void RowLayout::Layout() {
    std::vector<RectTransform*> items;
    for (const auto& child : gameObject()->children())
        if (child->activeSelf())
            if (auto* rt = child->GetComponent<RectTransform>()) items.push_back(rt);
    float width = 0.0f;
    for (RectTransform* rt : items) width += rt->sizeDelta().x;
    // The empty check keeps size() - 1 from wrapping; widths 100 and 60 with spacing 20 give 180,
    // so x starts at -90.
    width += spacing * static_cast<float>(items.empty() ? 0 : items.size() - 1);
    float x = -width / 2.0f;
    for (RectTransform* rt : items) {
        rt->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
        rt->SetPivot(Vector2(0.0f, 0.5f));
        rt->SetAnchoredPosition(Vector2(x, 0.0f));
        x += rt->sizeDelta().x + spacing;
    }
}
