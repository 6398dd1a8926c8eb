/*
 * Compares the panel's screen rectangle with the control's and, when they overlap, tries both
 * screen edges on the panel itself, keeping the first that clears the control.
 */
#include "tutorial/PopupKeepClear.h"

#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFind.h"

namespace {

bool Overlap(const UiRect& a, const UiRect& b) {
    // The comparisons are strict, so spans that only touch, such as 0..100 and 100..150, do not
    // overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void PopupKeepClear::KeepClear() {
    if (!_panel || _target.empty()) return;
    GameObject* target = UiFind::Control(_target);
    auto* rect = target ? target->GetComponent<RectTransform>() : nullptr;
    if (!rect) return;
    const UiRect control = rect->screenRect();
    if (!Overlap(_panel->screenRect(), control)) return;
    // Try the edge away from the control first, then the other one.
    const float margin =
        std::abs(_panel->anchoredPosition().y) > 0.0f ? std::abs(_panel->anchoredPosition().y) : 40.0f;
    // Saved because each trial below overwrites them; they are put back if neither edge helps.
    const Vector2 anchorMin = _panel->anchorMin(), anchorMax = _panel->anchorMax(), pivot = _panel->pivot();
    const Vector2 position = _panel->anchoredPosition();
    const bool controlHigh = control.center().y > _panel->screenRect().center().y;
    for (const bool top : {!controlHigh, controlHigh}) {
        const float edge = top ? 1.0f : 0.0f;
        _panel->SetAnchors({anchorMin.x, edge}, {anchorMax.x, edge});
        _panel->SetPivot({pivot.x, edge});
        // The offset points inward from the edge: a margin of 40 becomes -40 at the top and 40 at
        // the bottom.
        _panel->SetAnchoredPosition({position.x, top ? -margin : margin});
        if (!Overlap(_panel->screenRect(), control)) return;
    }
    _panel->SetAnchors(anchorMin, anchorMax);
    _panel->SetPivot(pivot);
    _panel->SetAnchoredPosition(position);
}
