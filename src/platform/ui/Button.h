#pragma once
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
    bool isPressed() const { return pressed_ > 0; }

    bool handlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

protected:
    void OnDisable() override { pressed_ = 0; }

private:
    Transition transition_ = Transition::ColorTint;
    int pressed_ = 0;
};
