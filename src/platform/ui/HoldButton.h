#pragma once
#include <set>

#include "platform/ui/UiControl.h"
#include "platform/ui/UiEvent.h"

// A control that is held rather than tapped (pedals, crane levers): onDown when the first pointer
// goes down on it, onUp when the last one is released, wherever it is released. A hold never
// outlives the control: disabling or deactivating it while held reports onUp, so a pedal cannot
// stay pressed behind a closed screen. Destroying it (or unloading its scene) reports nothing,
// since its listeners go in the same teardown.
class HoldButton : public UiControl {
public:
    UiEvent<> onDown;
    UiEvent<> onUp;

    bool isHeld() const { return !holders_.empty(); }

    bool handlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void OnDisable() override;

private:
    std::set<int> holders_;
};
