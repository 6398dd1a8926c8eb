/*
 * Places the pointer group over the target's screen rectangle each time Follow runs, and switches
 * the marker objects to match whether the target can be pointed at.
 */
#include "tutorial/PointerFollow.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiScreen.h"

void PointerFollow::Follow() {
    auto* own = GetComponent<RectTransform>();
    Canvas* canvas = own ? own->canvas() : nullptr;
    GameObject* target = UiFind::Control(_target);
    auto* rect = target ? target->GetComponent<RectTransform>() : nullptr;
    bool shown = _target.empty();
    if (!shown && canvas && rect) {
        const UiRect screen = rect->screenRect();
        const Vector2 centre = screen.center();
        shown = UiRect{0.0f, 0.0f, UiScreen::size().x, UiScreen::size().y}.Contains(centre);
        if (shown) {
            // With both anchors on one point the size delta is the full size, and the central
            // pivot lets the converted centre serve as the position.
            own->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
            own->SetPivot({0.5f, 0.5f});
            own->SetAnchoredPosition(canvas->ScreenToCanvas(centre));
            own->SetSizeDelta(canvas->ScreenToCanvas({screen.width, screen.height}));
        }
    }
    following_ = shown;
    const auto show = [](GameObject* o, bool on) {
        // Follow runs every frame, so SetActive is called only on a real change.
        if (o->activeSelf() != on) o->SetActive(on);
    };
    if (_above && _below && rect) {
        const bool upperHalf = rect->screenRect().center().y > 0.5f * UiScreen::size().y;
        show(_above, shown && !upperHalf);
        show(_below, shown && upperHalf);
        return;
    }
    for (const auto& child : gameObject()->children()) show(child.get(), shown);
}
