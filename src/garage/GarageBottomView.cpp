/*
 * Turns clicks on the bottom bar into GarageEvents requests and redraws the bar from
 * VehicleManager's static getters. A click travels through Raise to the channel, VehicleManager
 * acts on it and answers with a changed or complete event, and that event lands in UpdateUI. The
 * section flag decides both which request a shared control raises and which list the redraw reads.
 * The bar keeps no copy of the selection, so it has to be redrawn after each change.
 */
#include "garage/GarageBottomView.h"

#include "core/ApplicationManager.h"
#include "core/NumberFormat.h"
#include "core/events/GarageEvents.h"
#include "economy/GameData.h"
#include "garage/VehicleManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "save/PlayerData.h"

namespace {
// Requests go nowhere in a garage loaded without the application object (tools, renderer tests).
template <class F>
void Raise(F&& raise) {
    if (GarageEvents* events = GarageEvents::current) raise(*events);
}

// Authored references may be left empty; these helpers skip them so that callers need no tests of
// their own.
void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Also does nothing when the object carries no Button.
void SetInteractable(GameObject* object, bool interactable) {
    if (Button* button = object ? object->GetComponent<Button>() : nullptr)
        button->SetInteractable(interactable);
}
}  // namespace

// All five events lead to the same full redraw, whichever section is open. Failed purchases are
// not listened to, since they change nothing that the bar shows.
void GarageBottomView::OnEnable() {
    GarageEvents* garage = GarageEvents::current;
    if (!garage) return;  // loaded without the application object: nothing to hear
    garage->OnVehicleChanged.Subscribe(this, &GarageBottomView::UpdateUI);
    garage->OnTrailerChanged.Subscribe(this, &GarageBottomView::UpdateUI);
    garage->OnVehiclePurchaseComplete.Subscribe(this, &GarageBottomView::UpdateUI);
    garage->OnVehicleUpgradeComplete.Subscribe(this, &GarageBottomView::UpdateUI);
    garage->OnTrailerPurchaseComplete.Subscribe(this, &GarageBottomView::UpdateUI);
}

// Must mirror OnEnable entry by entry, or the channel would go on calling a bar that is disabled.
void GarageBottomView::OnDisable() {
    GarageEvents* garage = GarageEvents::current;
    if (!garage) return;  // loaded without the application object: nothing to hear
    garage->OnVehicleChanged.Unsubscribe(this, &GarageBottomView::UpdateUI);
    garage->OnTrailerChanged.Unsubscribe(this, &GarageBottomView::UpdateUI);
    garage->OnVehiclePurchaseComplete.Unsubscribe(this, &GarageBottomView::UpdateUI);
    garage->OnVehicleUpgradeComplete.Unsubscribe(this, &GarageBottomView::UpdateUI);
    garage->OnTrailerPurchaseComplete.Unsubscribe(this, &GarageBottomView::UpdateUI);
}

// The request names no target: VehicleManager steps from its own current index and ignores a step
// past the end.
void GarageBottomView::Next() {
    if (_isVehicleSectionEnabled)
        Raise([&](GarageEvents& e) { e.VehicleNext(); });
    else
        Raise([&](GarageEvents& e) { e.TrailerNext(); });
}

void GarageBottomView::Previous() {
    if (_isVehicleSectionEnabled)
        Raise([&](GarageEvents& e) { e.VehiclePrevious(); });
    else
        Raise([&](GarageEvents& e) { e.TrailerPrevious(); });
}

void GarageBottomView::SelectVehicle(const std::string& key) {
    Raise([&](GarageEvents& e) { e.VehicleSelect(key); });
}

void GarageBottomView::SelectTrailer(const std::string& key) {
    Raise([&](GarageEvents& e) { e.TrailerSelect(key); });
}

void GarageBottomView::ChangeSection() {
    // Flipped before the selections below, because the redraws they cause read this flag to choose
    // their section.
    _isVehicleSectionEnabled = !_isVehicleSectionEnabled;
    SetActive(_vehicleSection, _isVehicleSectionEnabled);
    SetActive(_trailerSection, !_isVehicleSectionEnabled);
    // The stored truck and its stored trailer again; their changed events redraw the bar.
    SelectVehicle(PlayerData::general.SelectedVehicle());
    // Follows the truck, since a trailer is accepted only if it is in the shown truck's list. A
    // trailer that was merely being looked at is dropped here, because VehicleManager stores only
    // owned ones.
    SelectTrailer(PlayerData::general.SelectedTrailer());
    ForceUpdate();
    Raise([&](GarageEvents& e) { e.BottomSectionChanged(_isVehicleSectionEnabled); });
}

// The key sent along is not read: VehicleManager buys whatever truck or trailer is shown, and
// checks coins and ownership itself.
void GarageBottomView::Purchase() {
    if (_isVehicleSectionEnabled)
        Raise([&](GarageEvents& e) { e.VehiclePurchaseBegin(std::string()); });
    else
        Raise([&](GarageEvents& e) { e.TrailerPurchaseBegin(std::string()); });
}

// Does not test ownership; it relies on UpdateButtons to decide when the play button is shown and
// enabled.
void GarageBottomView::Play() {
    Raise([&](GarageEvents& e) { e.ClickPlayButton(); });
    ApplicationManager::LoadScene("Map", true);
}

// The key is ignored because each part reads the current selection afresh, which lets one handler
// serve truck, trailer and upgrade events alike.
void GarageBottomView::UpdateUI(const std::string&) {
    UpdateArrows();
    UpdateContent();
    UpdateButtons();
}

// Hides both arrows and brings back those that have a neighbour to go to. With 3 trucks, index 0
// shows only the right arrow, index 1 shows both, and index 2 hides the right one because 3 equals
// 2 + 1.
void GarageBottomView::UpdateArrows() {
    SetActive(_leftArrowButton, false);
    SetActive(_rightArrowButton, false);
    const int index = _isVehicleSectionEnabled ? VehicleManager::GetCurrentVehicleIndex()
                                               : VehicleManager::GetCurrentTrailerIndex();
    const int count = _isVehicleSectionEnabled ? VehicleManager::GetCountOfVehicles()
                                               : VehicleManager::GetCountOfTrailers();
    if (index != 0) SetActive(_leftArrowButton, true);
    if (count != index + 1) SetActive(_rightArrowButton, true);
}

// Truck buttons are matched to the roster by position, trailer buttons by object name, because the
// set of trailers on offer differs from truck to truck.
void GarageBottomView::UpdateContent() {
    if (_isVehicleSectionEnabled) {
        // Graying all buttons first clears the previous highlight without having to remember which
        // button had it.
        for (Image* button : _vehicleButtons) button->SetSprite(_grayButtonImage);
        const int index = VehicleManager::GetCurrentVehicleIndex();
        // The buttons are authored separately from the roster, so there may be fewer of them than
        // trucks; a truck without a button simply gets no highlight.
        if (index >= 0 && index < static_cast<int>(_vehicleButtons.size()))
            _vehicleButtons[static_cast<size_t>(index)]->SetSprite(_orangeButtonImage);
        return;
    }
    // Everything is hidden first, and only the trailers the shown truck can pull are brought back
    // below.
    for (Image* button : _trailerButtons) {
        button->gameObject()->SetActive(false);
        button->SetSprite(_grayButtonImage);
    }
    // Returns null for a key that no button is named after; callers skip such keys, so a trailer
    // without a button causes no failure.
    auto buttonOf = [this](const std::string& key) -> Image* {
        for (Image* button : _trailerButtons)
            if (button->gameObject()->name() == key) return button;
        return nullptr;
    };
    const int vehicle = VehicleManager::GetCurrentVehicleIndex();
    // The roster index is used directly on the catalog, which works only while both keep the same
    // order.
    if (vehicle < 0 || vehicle >= static_cast<int>(GameData::vehicles.size())) return;
    const auto list = GameData::vehicles.At(static_cast<size_t>(vehicle)).second.GetListOfAvailableTrailers();
    for (const std::string& key : list)
        if (Image* button = buttonOf(key)) button->gameObject()->SetActive(true);
    // This index counts within the truck's own trailer list, not within the buttons.
    // VehicleManager builds its list with the same method, so the position names the same key
    // here.
    const int trailer = VehicleManager::GetCurrentTrailerIndex();
    if (trailer >= 0 && trailer < static_cast<int>(list.size()))
        if (Image* button = buttonOf(list[static_cast<size_t>(trailer)]))
            button->SetSprite(_orangeButtonImage);
}

// Starts from all three buttons hidden, then shows play for an owned item or purchase with its
// price for one not owned. In the trailer section the locked marker can come on top of either.
void GarageBottomView::UpdateButtons() {
    SetActive(_playButton, false);
    SetActive(_purchaseButton, false);
    SetActive(_lockedButton, false);
    if (_isVehicleSectionEnabled) {
        // Needed because the trailer section may have left both buttons disabled for a truck that
        // is not owned.
        SetInteractable(_playButton, true);
        SetInteractable(_purchaseButton, true);
        if (VehicleManager::IsVehiclePurchased())
            SetActive(_playButton, true);
        else
            ShowPurchase(VehicleManager::GetVehiclePurchasePrice());
        return;
    }
    // The locked marker lies over the play and purchase buttons, so a trailer cannot be bought
    // for a truck the player does not own; the buttons under it show disabled and take nothing.
    const bool locked = !VehicleManager::IsVehiclePurchased();
    if (locked) SetActive(_lockedButton, true);
    SetInteractable(_playButton, !locked);
    SetInteractable(_purchaseButton, !locked);
    // Trailer ownership is looked up in the shown truck's record, so the same trailer can show
    // play for one truck and a price for another.
    if (VehicleManager::IsTrailerPurchased())
        SetActive(_playButton, true);
    else
        ShowPurchase(VehicleManager::GetTrailerPurchasePrice());
}

// A price of 7500 reads "7,500 <sprite=0>". A button without a label is still shown, only without
// its price.
void GarageBottomView::ShowPurchase(int price) {
    if (!_purchaseButton) return;
    _purchaseButton->SetActive(true);
    if (Label* label = _purchaseButton->GetComponentInChildren<Label>(true))
        label->SetText(NumberFormat::N0(price) + " <sprite=0>");
}
