#include "platform/ui/HoldButton.h"

void HoldButton::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable()) return;
    const bool first = holders_.empty();
    holders_.insert(e.pointerId);
    if (first) onDown.Invoke();
}

void HoldButton::OnPointerUp(const PointerEvent& e) {
    if (holders_.erase(e.pointerId) == 0) return;
    if (holders_.empty()) onUp.Invoke();
}

void HoldButton::OnDisable() {
    if (holders_.empty()) return;
    holders_.clear();
    onUp.Invoke();
}
