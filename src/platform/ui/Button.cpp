#include "platform/ui/Button.h"

void Button::OnPointerDown(const PointerEvent&) {
    if (IsInteractable()) ++pressed_;
}

void Button::OnPointerUp(const PointerEvent&) {
    if (pressed_ > 0) --pressed_;
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke();
}
