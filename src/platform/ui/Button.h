#pragma once
#include <set>

#include "platform/ui/UiControl.h"
#include "platform/ui/UiEvent.h"

// A tap target: onClick runs when a pointer goes down and comes up on it (and it is interactable
// at both moments). `transition` tells the renderer whether to tint it while pressed or disabled.
class Button : public UiControl {
public:
    enum class Transition { None, ColorTint };

    UiEvent<> onClick;

    Transition transition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    // A pointer is down on it right now (for the pressed tint).
    bool isPressed() const { return !pressedBy_.empty(); }

    bool handlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

protected:
    void OnDisable() override { pressedBy_.clear(); }

private:
    Transition transition_ = Transition::ColorTint;
    std::set<int> pressedBy_;  // pointers down on it
};
