/*
 * Shows the pending action with its stock, price and trailer fill, and turns the slider's value
 * into a start request. UpdateUI reads the game data, caches the stock, cargo and capacity figures
 * and sets the slider's range; UpdateSliderTexts rewrites the labels that depend on the quantity
 * from those figures. A transfer is asked for by the action button through StartProcess, or by an
 * ad reward through one of the four reward handlers. Nothing is charged or moved here: the
 * requests go out as location events, and LoadingManager settles them.
 */
#include "location/PointLoadingPopup.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "core/NumberFormat.h"
#include "core/events/AdsEvents.h"
#include "core/events/GameEvents.h"
#include "core/events/LocationEvents.h"
#include "economy/GameData.h"
#include "location/LoadingManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "save/PlayerData.h"
#include "services/AdsManager.h"
#include "world/TrailerController.h"

namespace {

void SetText(Label* label, const std::string& text) {
    if (label) label->SetText(text);
}

std::string Float(float value) {
    return NumberFormat::Default(value);
}

// A type missing from the catalog shows a price of 0 and so passes the coin check in StartProcess;
// the loading sequence looks in the catalog itself and refuses such a purchase.
int PurchasePrice(ResourceType type) {
    const ResourceGameData* r = GameData::resources.Find(type);
    return r ? r->purchasePrice.amount : 0;
}

int SellPrice(ResourceType type) {
    const ResourceGameData* r = GameData::resources.Find(type);
    return r ? r->sellPrice.amount : 0;
}

// The stock the pending action draws on at the current location. A location without the record
// the action needs is a data error; it shows as no stock.
int SourceStock(const std::string& location, ResourceType type) {
    if (SourceData* source = PlayerData::sources.Find(location)) return source->Resources().GetResource(type);
    Tarnwick::Log::Error("No source record for \"" + location + "\"");
    return 0;
}

// Returns null once the error is logged; UpdateUI then shows a stock of 0.
FactoryData* Factory(const std::string& location) {
    FactoryData* factory = PlayerData::factories.Find(location);
    if (!factory) Tarnwick::Log::Error("No factory record for \"" + location + "\"");
    return factory;
}

}  // namespace

// The reward events reach this popup only while it is enabled, so a reward starts a sequence from
// here only then.
void PointLoadingPopup::OnEnable() {
    if (GameEvents* game = GameEvents::current)
        game->OnResourceProduced.Subscribe(this, &PointLoadingPopup::UpdateUI);
    if (AdsEvents* ads = AdsEvents::current) {
        ads->OnFreeLoading.Subscribe(this, &PointLoadingPopup::FreePurchase);
        ads->OnUnloadX2.Subscribe(this, &PointLoadingPopup::Import);
        ads->OnLoadX2.Subscribe(this, &PointLoadingPopup::Export);
        ads->OnSellX2.Subscribe(this, &PointLoadingPopup::Sell);
    }
    Open();
}

void PointLoadingPopup::OnDisable() {
    if (GameEvents* game = GameEvents::current)
        game->OnResourceProduced.Unsubscribe(this, &PointLoadingPopup::UpdateUI);
    if (AdsEvents* ads = AdsEvents::current) {
        ads->OnFreeLoading.Unsubscribe(this, &PointLoadingPopup::FreePurchase);
        ads->OnUnloadX2.Unsubscribe(this, &PointLoadingPopup::Import);
        ads->OnLoadX2.Unsubscribe(this, &PointLoadingPopup::Export);
        ads->OnSellX2.Unsubscribe(this, &PointLoadingPopup::Sell);
    }
}

void PointLoadingPopup::Open() {
    // Refreshed before the element is activated, so that it does not appear with an earlier
    // point's figures.
    UpdateUI();
    // Activating runs OnEnable, which opens once more: one opening raises LoadingPopupOpen twice.
    InterfaceElement::Open();
    if (LocationEvents* events = LocationEvents::current) events->LoadingPopupOpen();
}

void PointLoadingPopup::Close() {
    InterfaceElement::Close();
    if (LocationEvents* events = LocationEvents::current) events->LoadingPopupClose();
}

// Without a slider the quantity is 0, which StartProcess and the reward handlers treat as nothing
// to do.
float PointLoadingPopup::Quantity() const {
    return _slider ? _slider->value() : 0.0f;
}

// Also runs on each production event while the popup is enabled, so the point, the trailer and the
// stock are read afresh on every call.
void PointLoadingPopup::UpdateUI() {
    const ResourceType type = PlayerData::point.Resource();
    const LocationAction action = PlayerData::point.Action();
    const std::string location = PlayerData::point.Location();
    const TrailerController* trailer = LoadingManager::ActiveTrailer();
    // With no trailer both figures are 0: there is neither room to load nor cargo to unload, so
    // the maximum cannot rise above 0. Capacity is asked for the pending type, because a bed has
    // its slots per type.
    _cargoQuantity = trailer ? trailer->GetCargoAmount() : 0;
    _trailerCapacity = trailer ? trailer->GetCapacity(type) : 0;

    const ResourceGameData* resource = GameData::resources.Find(type);
    if (_resourceImage && resource) _resourceImage->SetSprite(resource->sprite);
    // The picture follows the trailer selected in the save, not the spawned set, so it can be
    // shown with no set in the scene.
    if (const TrailerGameData* t = GameData::trailers.Find(PlayerData::general.SelectedTrailer()))
        if (_trailerImage) _trailerImage->SetSprite(t->sprite);
    // The fill counts units of the pending resource, so its icon stands for them.
    if (_trailerText && resource) _trailerText->SetSpriteAsset(resource->sprite);

    int maximum = 0;
    switch (action) {
        case LocationAction::Purchase:
            _available = SourceStock(location, type);
            SetText(_headerText, "Purchase");
            SetText(_requireText, "Require: " + std::to_string(PurchasePrice(type)) + " <sprite=0>");
            // The smaller of stock and room: 10 in stock, 6 slots and 4 units aboard give 2.
            maximum = std::min(_available, _trailerCapacity - _cargoQuantity);
            break;
        case LocationAction::Import: {
            FactoryData* factory = Factory(location);
            _available = factory ? factory->Resources().GetResource(type) : 0;
            SetText(_headerText, "Import");
            SetText(_requireText, "Require: 0 <sprite=0>");
            // The factory's stock is only shown; the units aboard are the one limit on an unload.
            maximum = _cargoQuantity;
            break;
        }
        case LocationAction::Export: {
            FactoryData* factory = Factory(location);
            _available = factory ? factory->GetAvailableAmountOfExportResource(type) : 0;
            SetText(_headerText, "Export");
            SetText(_requireText, "Require: 0 <sprite=0>");
            maximum = std::min(_available, _trailerCapacity - _cargoQuantity);
            break;
        }
        // A sale draws on no stock, so _available keeps its earlier value and the label below
        // prints 0 in its place.
        case LocationAction::Sell:
            SetText(_headerText, "Sell");
            SetText(_requireText, "Price: " + std::to_string(SellPrice(type)) + " <sprite=0>");
            maximum = _cargoQuantity;
            break;
        default:
            // Leaves the labels and the slider range as they were, though the cached cargo and
            // capacity are already new.
            return;
    }
    SetText(_resourceText, EnumName(type));
    SetText(_availableText,
            "Available: <sprite=0> " + std::to_string(action == LocationAction::Sell ? 0 : _available));
    // The wording holds no quantity, so it is set here and not on every slider move.
    if (action == LocationAction::Purchase) SetText(_adsText, "<sprite=0> Free loading");
    UpdateSliderTexts();
    if (_slider) {
        // More units aboard than slots (stacked there by the crane) would give a maximum below the
        // minimum, and with it a negative quantity to start; the slider then stays at its minimum.
        _slider->SetMaxValue(std::max(static_cast<float>(maximum), _slider->minValue()));
    }
}

// Works from the cached figures, so UpdateUI has to run first. With 2 of 6 aboard and 3 chosen, a
// purchase reads 2 / 6 with + 3 on the line below.
void PointLoadingPopup::UpdateSliderTexts() {
    const ResourceType type = PlayerData::point.Resource();
    const float n = Quantity();
    const std::string fill = std::to_string(_cargoQuantity) + " <sprite=0> / " +
                             std::to_string(_trailerCapacity) + " <sprite=0>\n";
    switch (PlayerData::point.Action()) {
        case LocationAction::Purchase:
            SetText(_trailerText, fill + "+ " + Float(n) + " <sprite=0>");
            SetText(_actionText,
                    "Puchase / <sprite=0> " + Float(n * static_cast<float>(PurchasePrice(type))));
            break;
        case LocationAction::Import:
            SetText(_trailerText, fill + "- " + Float(n) + " <sprite=0>");
            SetText(_actionText, "Unload / +" + Float(n) + " <sprite=\"storage\" index=0>");
            SetText(_adsText, "<sprite=0> Unload / +" + Float(2.0f * n) + " <sprite=\"storage\" index=0>");
            break;
        case LocationAction::Export:
            SetText(_trailerText, fill + "+ " + Float(n) + " <sprite=0>");
            SetText(_actionText, "Load / +" + Float(n) + " <sprite=\"storage\" index=0>");
            SetText(_adsText, "<sprite=0> Load / +" + Float(2.0f * n) + " <sprite=\"storage\" index=0>");
            break;
        case LocationAction::Sell: {
            // At a price of 20, three units show +60 on the plain button and +120 on the rewarded
            // one, the same factor of 2 that SettleUnloaded applies.
            const float s = static_cast<float>(SellPrice(type));
            SetText(_trailerText, fill + "- " + Float(n) + " <sprite=0>");
            SetText(_actionText, "Unload / +" + Float(n * s) + " <sprite=0>");
            SetText(_adsText, "<sprite=0> Unload / +" + Float(n * s * 2.0f) + " <sprite=\"coin\" index=0>");
            break;
        }
        default:
            break;
    }
}

// The event carries whole units with any fraction cut off, the same cut StartProcess makes; the
// labels use the slider's value as it is.
void PointLoadingPopup::OnSliderValueChanged() {
    if (LocationEvents* events = LocationEvents::current)
        events->LoadingSliderValueChanged(static_cast<int>(Quantity()));
    UpdateSliderTexts();
}

// A quantity of 0 starts nothing. For a purchase this only tests whether the coins suffice; they
// are taken unit by unit as the sequence runs.
void PointLoadingPopup::StartProcess() {
    const float n = Quantity();
    const int quantity = static_cast<int>(n);
    LocationEvents* events = LocationEvents::current;
    if (!events || quantity == 0) return;
    switch (PlayerData::point.Action()) {
        case LocationAction::Purchase: {
            // No message: the price on the button already tells the player.
            const float cost = n * static_cast<float>(PurchasePrice(PlayerData::point.Resource()));
            // At a price of 30, four units need 120 coins: 120 are enough, 119 are not.
            if (cost > static_cast<float>(PlayerData::general.Coins())) return;
            events->ClickStartLoading(quantity);
            break;
        }
        // One request serves both, since the sequence reads the pending action itself and credits
        // stock or coins to match.
        case LocationAction::Import:
        case LocationAction::Sell:
            events->ClickStartUnloading(quantity);
            break;
        case LocationAction::Export:
            events->ClickStartLoading(quantity);
            break;
        default:
            break;
    }
}

void PointLoadingPopup::PlayAds() {
    const int action = static_cast<int>(PlayerData::point.Action());
    // An action outside this range has no reward, and the test keeps the sum below from landing on
    // an unrelated reward type.
    if (action < 0 || action > static_cast<int>(LocationAction::Sell)) return;
    // The reward types from FreeLoading on must stand in the same order as the actions: action 0
    // gives FreeLoading itself, action 2 the value two after it. Reordering either enum alone
    // would offer the wrong reward.
    AdsManager::ShowRewarded(static_cast<RewardType>(static_cast<int>(RewardType::FreeLoading) + action));
}

// Only asks for the sequence; the coins are waived by the flag that LoadingManager sets in its own
// handler of the same event.
void PointLoadingPopup::FreePurchase() {
    // The reward pays for the units: no coin check.
    const int quantity = static_cast<int>(Quantity());
    if (quantity != 0 && LocationEvents::current) LocationEvents::current->ClickStartLoading(quantity);
}

// The quantity is read when the reward arrives, not when the ad was asked for, so a slider moved
// in between counts.
void PointLoadingPopup::Import() {
    const int quantity = static_cast<int>(Quantity());
    if (quantity != 0 && LocationEvents::current) LocationEvents::current->ClickStartUnloading(quantity);
}

// Does not look at the pending action, unlike StartProcess; the sequence it starts reads that from
// the saved point.
void PointLoadingPopup::Export() {
    const int quantity = static_cast<int>(Quantity());
    if (quantity != 0 && LocationEvents::current) LocationEvents::current->ClickStartLoading(quantity);
}

// Sends the plain quantity: SettleUnloaded doubles the pay per unit, so twice the number here
// would ask for units the player did not choose.
void PointLoadingPopup::Sell() {
    const int quantity = static_cast<int>(Quantity());
    if (quantity != 0 && LocationEvents::current) LocationEvents::current->ClickStartUnloading(quantity);
}
