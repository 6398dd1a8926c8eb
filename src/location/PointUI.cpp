/*
 * Drives the bay's screen from events and taps. Entering the loading area sets a flag, and from
 * then on Update shows or hides the loading button as the truck stops or rolls. A tap on it goes
 * through OpenSelectionPopup, which picks one popup from the trailer's state and the earlier
 * choice of automatic loading. The begin and complete events of a sequence switch both canvases
 * off and on.
 */
#include "location/PointUI.h"

#include <cmath>

#include "core/events/GameEvents.h"
#include "core/events/InputEvents.h"
#include "core/events/LocationEvents.h"
#include "location/LoadingManager.h"
#include "location/PointCraneView.h"
#include "location/PointLoadingPopup.h"
#include "location/PointSelectionPopup.h"
#include "location/PointTrailerPopup.h"
#include "location/PointWarningPopup.h"
#include "platform/runtime/GameObject.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "save/PlayerData.h"
#include "world/TrailerController.h"

namespace {

void Show(GameObject* o, bool visible) {
    if (o) o->SetActive(visible);
}

}  // namespace

void PointUI::OnEnable() {
    // Subscribed ahead of the early return below, so the truck is tracked even without
    // LocationEvents.
    if (GameEvents* game = GameEvents::current) game->OnVehicleSpawned.Subscribe(this, &PointUI::OnVehicleSpawned);
    LocationEvents* events = LocationEvents::current;
    if (!events) return;
    events->OnLoadingAreaEnter.Subscribe(this, &PointUI::EnableLoadingButton);
    events->OnLoadingAreaExit.Subscribe(this, &PointUI::DisableLoadingButton);
    events->OnLoadingBegin.Subscribe(this, &PointUI::DisableUI);
    events->OnUnloadingBegin.Subscribe(this, &PointUI::DisableUI);
    events->OnLoadingComplete.Subscribe(this, &PointUI::EnableUI);
    events->OnUnloadingComplete.Subscribe(this, &PointUI::EnableUI);
}

void PointUI::OnDisable() {
    if (GameEvents* game = GameEvents::current) game->OnVehicleSpawned.Unsubscribe(this, &PointUI::OnVehicleSpawned);
    LocationEvents* events = LocationEvents::current;
    if (!events) return;
    events->OnLoadingAreaEnter.Unsubscribe(this, &PointUI::EnableLoadingButton);
    events->OnLoadingAreaExit.Unsubscribe(this, &PointUI::DisableLoadingButton);
    events->OnLoadingBegin.Unsubscribe(this, &PointUI::DisableUI);
    events->OnUnloadingBegin.Unsubscribe(this, &PointUI::DisableUI);
    events->OnLoadingComplete.Unsubscribe(this, &PointUI::EnableUI);
    events->OnUnloadingComplete.Unsubscribe(this, &PointUI::EnableUI);
}

void PointUI::OnVehicleSpawned(GameObject* vehicle) {
    // Both members change together: vehicle_ is a plain pointer into the truck, and TruckStands
    // reads it only after testing truck_.
    truck_ = vehicle;
    vehicle_ = vehicle ? vehicle->GetComponent<VehiclePhysics>() : nullptr;
}

bool PointUI::TruckStands() const {
    // The absolute value makes reversing count as rolling: at the default limit of 0.3, a speed of
    // -0.5 hides the button and -0.2 shows it. Exactly 0.3 still counts as rolling.
    return !truck_ || !vehicle_ || std::fabs(vehicle_->speed()) < standingSpeed;
}

void PointUI::Update() {
    if (!inLoadingArea_ || !_loadingButton) return;
    const bool show = TruckStands();
    // SetActive is called only when the state changes, not every frame.
    if (_loadingButton->activeSelf() != show) Show(_loadingButton, show);
}

void PointUI::EnableLoadingButton() {
    // A truck that rolls in gets no button yet; the flag lets Update show it once the truck
    // stands.
    inLoadingArea_ = true;
    Show(_loadingButton, TruckStands());
}

void PointUI::DisableLoadingButton() {
    inLoadingArea_ = false;
    Show(_loadingButton, false);
}

// A plain switch, not a count: a single complete event brings both canvases back, however many
// begin events came before.
void PointUI::EnableUI() {
    Show(_gameplayCanvas, true);
    Show(_locationCanvas, true);
}

void PointUI::DisableUI() {
    Show(_gameplayCanvas, false);
    Show(_locationCanvas, false);
}

void PointUI::OpenSelectionPopup() {
    // A selected trailer whose set is gone (or never spawned) leaves nothing to load either.
    const TrailerController* trailer = LoadingManager::ActiveTrailer();
    // The order matters: the null test here lets the next branch read the trailer's cargo type,
    // and the cargo check comes before the automatic shortcut, so other cargo aboard brings up the
    // warning even after automatic loading was chosen.
    if (PlayerData::general.SelectedTrailer() == "none" || !trailer) {
        if (_trailerPopup) _trailerPopup->Open();
    } else if (trailer->GetCargoType() != PlayerData::point.Resource()) {
        if (_warningPopup) _warningPopup->Open();
    } else if (_automaticLoadingEnabled) {
        if (_loadingPopup) _loadingPopup->Open();
    } else if (_selectionPopup) {
        _selectionPopup->Open();
    }
}

void PointUI::SelectAutomatic() {
    if (_selectionPopup) _selectionPopup->Close();
    if (_loadingPopup) _loadingPopup->Open();
    // From here on a tap on the loading button skips the choice.
    _automaticLoadingEnabled = true;
}

// Leaves _automaticLoadingEnabled alone, so the choice is offered again at the next tap.
void PointUI::SelectManual() {
    if (_selectionPopup) _selectionPopup->Close();
    if (_craneView) _craneView->Open();
    if (InputEvents* input = InputEvents::current) input->CraneSelected(true);
}
