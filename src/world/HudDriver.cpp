/*
 * Each held control is one synthetic pointer: PointerDown at the button's centre under a new id,
 * and later PointerUp with the same id and point. Hold does this for the pedals and the steering,
 * keeping its state in a Press whose id is -1 while nothing is held. SetLever goes down and up
 * within one call, so it leaves nothing to release. Both call Bind before pressing.
 */
#include "world/HudDriver.h"

#include <cmath>

#include "core/Log.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiPress.h"

namespace {

template <typename T>
T* FindControl(const char* name) {
    GameObject* o = UiFind::Control(name);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

// Lets go of held pointers, so none stays down in UiInput after its driver is gone.
HudDriver::~HudDriver() {
    ReleaseAll();
}

bool HudDriver::Bind() {
    // The Refs turn null when their controls are destroyed, so losing one of the five makes all of
    // them be looked up again.
    if (gas_.button && brakes_.button && left_.button && right_.button && lever_) return true;
    gas_.button = FindControl<HoldButton>("UseGas");
    brakes_.button = FindControl<HoldButton>("UseBrakes");
    left_.button = FindControl<HoldButton>("UseSteering:-1");
    right_.button = FindControl<HoldButton>("UseSteering:1");
    lever_ = FindControl<Slider>("shiftSlider");
    return gas_.button && brakes_.button && left_.button && right_.button && lever_;
}

// Returns true when the wish is met, so a release succeeds even if nothing was held.
bool HudDriver::Hold(Press& press, bool held) {
    UiInput& input = UiInput::Current();
    if (!held) {
        // A press whose control has gone (scene unloaded) is released where it was made.
        if (press.id >= 0) input.PointerUp(press.id, press.point);
        press.id = -1;
        return true;
    }
    // Having an id is not enough: the button must agree that it is held, or the press is made
    // anew.
    if (press.id >= 0 && press.button && press.button->isHeld()) return true;
    if (press.id >= 0) input.PointerUp(press.id, press.point);  // let go of a press the control dropped
    press.id = -1;
    if (!Bind() || !press.button) return false;
    const Vector2 point = press.button->GetComponent<RectTransform>()->screenRect().center();
    if (!press.button->IsInteractable() || !UiInput::Reaches(press.button.get(), point)) {
        // One flag covers the pedals, steering and lever, so a wish repeated every frame logs a
        // single warning per driver.
        if (!warned_)
            Tarnwick::Log::Warning("The driving screen's " + press.button->gameObject()->name() +
                                   " cannot be pressed");
        warned_ = true;
        return false;
    }
    // Kept for the release, which must work even after the button has moved or gone.
    press.point = point;
    press.id = input.NewSyntheticId();
    input.PointerDown(press.id, point);
    return true;
}

bool HudDriver::SetGas(bool held) {
    return Hold(gas_, held);
}

bool HudDriver::SetBrakes(bool held) {
    return Hold(brakes_, held);
}

bool HudDriver::SetSteering(int direction) {
    // Release first, so the two buttons are never held together.
    bool ok = true;
    // Hold stands to the left of &&, so it runs even if an earlier step failed. For direction 1
    // the left button is released and then the right one held; for 0 both are released.
    if (direction >= 0) ok = Hold(left_, false) && ok;
    if (direction <= 0) ok = Hold(right_, false) && ok;
    if (direction < 0) ok = Hold(left_, true) && ok;
    if (direction > 0) ok = Hold(right_, true) && ok;
    return ok;
}

int HudDriver::lever() const {
    // Rounds to the nearest position, so 2.9 reads as 3 where a plain cast would give 2.
    return lever_ ? static_cast<int>(std::lround(lever_->value())) : -1;
}

bool HudDriver::SetLever(int position) {
    if (!Bind()) return false;
    if (lever() == position) return true;
    const Vector2 point = lever_->ScreenPointForValue(static_cast<float>(position));
    if (!lever_->IsInteractable() || !UiInput::Reaches(lever_.get(), point)) {
        if (!warned_) Tarnwick::Log::Warning("The driving screen's lever cannot be moved");
        warned_ = true;
        return false;
    }
    UiInput& input = UiInput::Current();
    const int id = input.NewSyntheticId();
    input.PointerDown(id, point);
    input.PointerUp(id, point);
    // Reads the lever back, so a tap that did not land on the wanted position reports false.
    return lever() == position;
}

void HudDriver::ReleaseAll() {
    for (Press* p : {&gas_, &brakes_, &left_, &right_}) Hold(*p, false);
}

bool HudDriver::Tap(const std::string& control) {
    return UiPress::Tap(control);
}
