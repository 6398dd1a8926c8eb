/*
 * Turns button presses into input events and shows the state those events report. The two toggles
 * flip a flag and raise an event; the pictures change in this view's own handler of that event, so
 * a change raised elsewhere is shown the same way. Purchase and export details come from the
 * pending point in the saved data. The countdown is a coroutine that is counted while it runs,
 * which lets OnDisable stop it and hide its button.
 */
#include "location/PointCraneView.h"

#include <cctype>
#include <string>

#include "core/Log.h"
#include "core/events/GameEvents.h"
#include "core/events/InputEvents.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Label.h"
#include "save/PlayerData.h"

namespace {

// An unassigned widget is skipped, so a layout may leave some of them out.
void Show(GameObject* o, bool visible) {
    if (o) o->SetActive(visible);
}

void SetText(Label* label, const std::string& text) {
    if (label) label->SetText(text);
}

// A plain char can be negative, and toupper is undefined for such values, hence the cast to
// unsigned char. Works byte by byte: "Steel" becomes "STEEL".
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void PointCraneView::Awake() {
    UpdateUI();
}

void PointCraneView::OnEnable() {
    if (GameEvents* game = GameEvents::current)
        game->OnResourceProduced.Subscribe(this, &PointCraneView::UpdateUI);
    if (InputEvents* input = InputEvents::current) {
        input->OnCraneSelected.Subscribe(this, &PointCraneView::OnChangeControls);
        input->OnCraneCatch.Subscribe(this, &PointCraneView::UpdateCraneHookImage);
    }
}

void PointCraneView::OnDisable() {
    if (GameEvents* game = GameEvents::current)
        game->OnResourceProduced.Unsubscribe(this, &PointCraneView::UpdateUI);
    if (InputEvents* input = InputEvents::current) {
        input->OnCraneSelected.Unsubscribe(this, &PointCraneView::OnChangeControls);
        input->OnCraneCatch.Unsubscribe(this, &PointCraneView::UpdateCraneHookImage);
    }
    // Hiding the view stops its countdowns half-way; a wait button left standing would cover the
    // purchase or export button for good.
    if (_countdowns > 0) {
        StopAllRoutines();
        // The stopped routines never reach their own decrement, so the count is reset by hand.
        _countdowns = 0;
        Show(_countdownButton, false);
    }
}

// Both buttons are hidden first, so a pending import or sale leaves neither visible. A missing
// record is logged and shown as a stock of 0, and the button still appears.
void PointCraneView::UpdateUI() {
    Show(_purchaseButton, false);
    Show(_exportButton, false);
    const LocationAction action = PlayerData::point.Action();
    const ResourceType type = PlayerData::point.Resource();
    const std::string location = PlayerData::point.Location();
    if (action == LocationAction::Purchase) {
        Show(_purchaseButton, true);
        SetText(_purchaseTypeText, Upper(EnumName(type)));
        const SourceData* source = PlayerData::sources.Find(location);
        if (!source) Tarnwick::Log::Error("No source record for \"" + location + "\"");
        SetText(_purchaseAmountText,
                "<sprite=0> " + std::to_string(source ? source->Resources().GetResource(type) : 0));
    } else if (action == LocationAction::Export) {
        Show(_exportButton, true);
        SetText(_exportTypeText, Upper(EnumName(type)));
        const FactoryData* factory = PlayerData::factories.Find(location);
        if (!factory) Tarnwick::Log::Error("No factory record for \"" + location + "\"");
        SetText(
            _exportAmountText,
            "<sprite=0> " + std::to_string(factory ? factory->GetAvailableAmountOfExportResource(type) : 0));
    }
}

void PointCraneView::ChangeControls() {
    _isCraneActivated = !_isCraneActivated;
    if (InputEvents* input = InputEvents::current) input->CraneSelected(_isCraneActivated);
}

// Stores the state as well, so after a change raised elsewhere the next press flips from what is
// really shown.
void PointCraneView::OnChangeControls(bool isChanged) {
    _isCraneActivated = isChanged;
    Show(_vehicleControlView, !isChanged);
    Show(_craneControlView, isChanged);
    Show(_vehicleImage, isChanged);
    Show(_craneImage, !isChanged);
}

void PointCraneView::CraneRotate(int axis) {
    if (InputEvents* input = InputEvents::current) input->CraneRotate(axis);
}

void PointCraneView::CraneMove(int axis) {
    if (InputEvents* input = InputEvents::current) input->CraneMove(axis);
}

void PointCraneView::CraneLift(int axis) {
    if (InputEvents* input = InputEvents::current) input->CraneLift(axis);
}

void PointCraneView::CraneRotateHook(int axis) {
    if (InputEvents* input = InputEvents::current) input->CraneRotateHook(axis);
}

void PointCraneView::CraneCatch() {
    _isCraneHookActivated = !_isCraneHookActivated;
    if (InputEvents* input = InputEvents::current) input->CraneCatch(_isCraneHookActivated);
}

// If a bed releases the hook, the stored false makes the next press send true. Without the
// assignment the flag would still be true, and that press would send a second release.
void PointCraneView::UpdateCraneHookImage(bool isActivated) {
    _isCraneHookActivated = isActivated;
    Show(_hookCatchImage, !isActivated);
    Show(_hookReleaseImage, isActivated);
}

void PointCraneView::EnableCountdown() {
    StartRoutine(Countdown());
}

Routine PointCraneView::Countdown() {
    // A count and not a flag, because calls can overlap: when one countdown ends, the other is
    // still counted and OnDisable still stops it.
    ++_countdowns;
    Show(_countdownButton, true);
    // Five waits of a second each; 1 is the last number shown, and 0 never appears.
    for (int i = 5; i >= 1; --i) {
        SetText(_countdownText, "Wait " + std::to_string(i) + " sec");
        co_await WaitForSeconds(1.0f);
    }
    --_countdowns;
    Show(_countdownButton, false);
}
