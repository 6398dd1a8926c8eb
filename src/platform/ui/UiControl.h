#pragma once
#include "platform/runtime/Component.h"
#include "platform/ui/PointerEvent.h"

// Base of everything that reacts to pointers: buttons, hold buttons, sliders, scroll views.
// A hit on a raycast target goes to the nearest control at or above it that handles presses (for
// down, up and click) and the nearest that handles drags (for drags); the input dispatcher
// (UiInput) decides, controls only react. A control that is not interactable still takes the hit
// (it blocks what is under it) but does nothing.
class UiControl : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Interactable, enabled and active in the hierarchy.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

    virtual bool handlesPress() const { return false; }
    virtual bool handlesDrag() const { return false; }
    virtual bool handlesScroll() const { return false; }
    // Drags start at once instead of after the drag threshold (sliders).
    virtual bool dragsAtOnce() const { return false; }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnScroll(const PointerEvent&) {}

private:
    bool interactable_ = true;
};
