/*
 * Tracks presses by pointer id, so with two pointers down, lifting one leaves the button pressed.
 */
#include "platform/ui/Button.h"

void Button::OnPointerDown(const PointerEvent& e) {
    if (IsInteractable()) pressedBy_.insert(e.pointerId);
}

void Button::OnPointerUp(const PointerEvent& e) {
    pressedBy_.erase(e.pointerId);
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke();
}
