/*
 * Holds the garage's roster and selection and carries out the requests to browse, buy and upgrade.
 * Awake fills the two rosters from the authored lists, Start selects the stored truck and trailer,
 * and from then on GarageEvents requests drive the static handlers. The state is class-wide: an
 * index into the truck roster, the list of trailers that truck can pull, and an index into that
 * list. Choosing a truck rebuilds the trailer list and always chooses a trailer too. Successful
 * requests write PlayerData first and raise their event last, so listeners read the new state.
 */
#include "garage/VehicleManager.h"

#include <algorithm>

#include "core/Log.h"
#include "core/events/GarageEvents.h"
#include "economy/GameData.h"
#include "save/PlayerData.h"

namespace {
// Null when no truck is shown or it has no save record; the getters below turn that into not owned
// or level 0.
VehicleData* CurrentRecord() {
    const std::string key = VehicleManager::CurrentVehicleKey();
    return key.empty() ? nullptr : PlayerData::vehicles.Find(key);
}

const VehicleGameData* CurrentDesign() {
    // By position, not by key: the roster is laid out in the catalog's order.
    const int index = VehicleManager::GetCurrentVehicleIndex();
    // Guards against a catalog shorter than the roster. Callers read null as price 0 or multiplier
    // 1.
    if (index < 0 || index >= static_cast<int>(GameData::vehicles.size())) return nullptr;
    return &GameData::vehicles.At(static_cast<size_t>(index)).second;
}

// A garage loaded without the application object (tools, renderer tests) has no channel: it shows
// what it can and neither hears nor tells anything.
template <class F>
void Raise(F&& raise) {
    if (GarageEvents* events = GarageEvents::current) raise(*events);
}

// The model may be gone with its scene while the roster entry remains, so an empty reference is
// skipped.
void SetModelActive(const Ref<GameObject>& model, bool active) {
    if (GameObject* object = model.get()) object->SetActive(active);
}
}  // namespace

// Empty while the index points at no entry, as before Awake has filled the roster, when index 0
// has nothing behind it.
std::string VehicleManager::CurrentVehicleKey() {
    if (_currentVehicle < 0 || _currentVehicle >= static_cast<int>(_vehicles.size())) return {};
    return _vehicles.KeyAt(static_cast<size_t>(_currentVehicle));
}

// The index counts within the shown truck's list, not within the roster of trailer models.
std::string VehicleManager::CurrentTrailerKey() {
    if (_currentTrailer < 0 || _currentTrailer >= static_cast<int>(_availableTrailers.size())) return {};
    return _availableTrailers[static_cast<size_t>(_currentTrailer)];
}

bool VehicleManager::IsVehiclePurchased() {
    const VehicleData* record = CurrentRecord();
    return record && record->IsPurchased();
}

// Ownership is kept in each truck's record, so a trailer bought for one truck does not count as
// owned for another.
bool VehicleManager::IsTrailerPurchased() {
    const VehicleData* record = CurrentRecord();
    const std::string trailer = CurrentTrailerKey();
    return record && !trailer.empty() && record->IsTrailerPurchased(trailer);
}

int VehicleManager::GetVehiclePurchasePrice() {
    const VehicleGameData* design = CurrentDesign();
    return design ? design->purchasePrice.amount : 0;
}

int VehicleManager::GetTrailerPurchasePrice() {
    const TrailerGameData* design = GameData::trailers.Find(CurrentTrailerKey());
    return design ? design->price.amount : 0;
}

int VehicleManager::GetUpgradeLevel(UpgradeType upgradeType) {
    const VehicleData* record = CurrentRecord();
    return record ? record->GetUpgradeLevel(upgradeType) : 0;
}

// The price rises by 500 per level already reached: level 0 costs 500, level 3 costs 2000 and
// level 9 costs 5000, before the multiplier. With a multiplier of 1.5, level 3 comes to 3000. The
// cast drops any fraction, and the maximum level is not treated specially here.
int VehicleManager::GetUpgradePrice(UpgradeType upgradeType) {
    const VehicleGameData* design = CurrentDesign();
    const float multiplier = design ? design->upgradePriceMultiplier : 1.0f;
    const int bracket = 500 * GetUpgradeLevel(upgradeType) + 500;
    return static_cast<int>(multiplier * static_cast<float>(bracket));
}

void VehicleManager::Awake() {
    // The rosters are static and survive a scene change, so without clearing, a second visit would
    // report every truck as listed twice and keep the old models. When a name really is repeated,
    // the first entry wins.
    _vehicles.Clear();
    for (const Vehicle& v : vehicles)
        if (!_vehicles.Add(v.name, v))
            Tarnwick::Log::Error("The garage lists the truck \"" + v.name + "\" twice");
    _trailers.Clear();
    for (const Trailer& t : trailers)
        if (!_trailers.Add(t.name, t))
            Tarnwick::Log::Error("The garage lists the trailer \"" + t.name + "\" twice");
}

// The handlers are static functions, so they are subscribed without an object. Each one needs its
// counterpart in OnDisable, or it would go on answering requests after the garage has closed.
void VehicleManager::OnEnable() {
    GarageEvents* events = GarageEvents::current;
    if (!events) return;
    events->OnVehicleNext.Subscribe(&VehicleManager::ChangeVehicleNext);
    events->OnVehiclePrevious.Subscribe(&VehicleManager::ChangeVehiclePrevious);
    events->OnVehicleSelect.Subscribe(&VehicleManager::ChangeVehicle);
    events->OnTrailerNext.Subscribe(&VehicleManager::ChangeTrailerNext);
    events->OnTrailerPrevious.Subscribe(&VehicleManager::ChangeTrailerPrevious);
    events->OnTrailerSelect.Subscribe(&VehicleManager::ChangeTrailer);
    events->OnVehiclePurchaseBegin.Subscribe(&VehicleManager::PurchaseVehicle);
    events->OnTrailerPurchaseBegin.Subscribe(&VehicleManager::PurchaseTrailer);
    events->OnVehicleUpgradeBegin.Subscribe(&VehicleManager::UpgradeVehicle);
}

void VehicleManager::OnDisable() {
    GarageEvents* events = GarageEvents::current;
    if (!events) return;
    events->OnVehicleNext.Unsubscribe(&VehicleManager::ChangeVehicleNext);
    events->OnVehiclePrevious.Unsubscribe(&VehicleManager::ChangeVehiclePrevious);
    events->OnVehicleSelect.Unsubscribe(&VehicleManager::ChangeVehicle);
    events->OnTrailerNext.Unsubscribe(&VehicleManager::ChangeTrailerNext);
    events->OnTrailerPrevious.Unsubscribe(&VehicleManager::ChangeTrailerPrevious);
    events->OnTrailerSelect.Unsubscribe(&VehicleManager::ChangeTrailer);
    events->OnVehiclePurchaseBegin.Unsubscribe(&VehicleManager::PurchaseVehicle);
    events->OnTrailerPurchaseBegin.Unsubscribe(&VehicleManager::PurchaseTrailer);
    events->OnVehicleUpgradeBegin.Unsubscribe(&VehicleManager::UpgradeVehicle);
}

void VehicleManager::Start() {
    if (_vehicles.empty()) {
        Tarnwick::Log::Error("The garage has no trucks to show");
        return;
    }
    std::string key = PlayerData::general.SelectedVehicle();
    if (_vehicles.IndexOf(key) < 0) {
        // A save from another catalog: show the first truck rather than stop the garage.
        Tarnwick::Log::Warning("The stored truck \"" + key +
                               "\" is not in the garage; showing the first one");
        key = _vehicles.KeyAt(0);
    }
    // The truck comes first because it fills the list against which ChangeTrailer checks its key.
    ChangeVehicle(key);
    ChangeTrailer(PlayerData::general.SelectedTrailer());
}

// Switches the models, the stored selection and the trailer list together. An unknown key returns
// before anything is touched, so the previous truck stays fully selected.
void VehicleManager::ChangeVehicle(const std::string& key) {
    Vehicle* shown = _vehicles.Find(key);
    if (!shown) {
        Tarnwick::Log::Error("There is no truck \"" + key + "\" in the garage");
        return;
    }
    // Hiding all models first saves tracking the previous one and also hides whatever the scene
    // had visible at the start.
    for (auto& [name, vehicle] : _vehicles) SetModelActive(vehicle.model, false);
    SetModelActive(shown->model, true);
    // Must be set before ChangeTrailer runs, which uses it to find the truck's record and trailer
    // offset.
    _currentVehicle = _vehicles.IndexOf(key);
    // Stored even for a truck that is not owned. PurchaseTrailer and GarageUI depend on the stored
    // key naming the truck on screen.
    PlayerData::general.SetSelectedVehicle(key);
    // From here until ChangeTrailer below, the trailer index still belongs to the previous truck's
    // list and must not be used.
    _availableTrailers = GameData::vehicles[key].GetListOfAvailableTrailers();

    // The truck's own stored trailer. One it cannot pull (a save from another catalog) would leave
    // the trailer index outside the new list, so "none" is shown instead.
    std::string trailer = PlayerData::general.SelectedTrailer();
    if (std::find(_availableTrailers.begin(), _availableTrailers.end(), trailer) ==
        _availableTrailers.end()) {
        Tarnwick::Log::Warning("The truck \"" + key + "\" cannot pull its stored trailer \"" + trailer +
                               "\"");
        // The front entry is "none", which GetListOfAvailableTrailers puts first for each truck.
        trailer = _availableTrailers.front();
    }
    // TrailerChanged is therefore raised before VehicleChanged. Both indices are already valid by
    // then, so listeners to either event can read the complete selection.
    ChangeTrailer(trailer);
    Raise([&](GarageEvents& e) { e.VehicleChanged(key); });
}

// The truck's list decides whether the key is allowed; the roster only supplies the model. A
// missing model is logged, but the trailer is still selected. The key may refer to an element of
// that list, as the arrow handlers pass one, so the list must not be changed in here.
void VehicleManager::ChangeTrailer(const std::string& key) {
    const auto it = std::find(_availableTrailers.begin(), _availableTrailers.end(), key);
    if (it == _availableTrailers.end()) {
        Tarnwick::Log::Error("The shown truck cannot pull the trailer \"" + key + "\"");
        return;
    }
    Trailer* shown = _trailers.Find(key);
    for (auto& [name, trailer] : _trailers) SetModelActive(trailer.model, false);
    if (shown)
        SetModelActive(shown->model, true);
    else
        Tarnwick::Log::Error("The garage has no model of the trailer \"" + key + "\"");

    // Set before the ownership test, which finds the trailer through this index and would
    // otherwise test the previous one.
    _currentTrailer = static_cast<int>(it - _availableTrailers.begin());
    // Browsing a trailer the truck does not own keeps the stored choice.
    if (IsTrailerPurchased()) PlayerData::general.SetSelectedTrailer(key);

    const Vehicle* vehicle = _currentVehicle < static_cast<int>(_vehicles.size())
                                 ? &_vehicles.At(static_cast<size_t>(_currentVehicle))
                                 : nullptr;
    // The position is absolute, not relative to the truck's model: an offset of -8 puts the
    // trailer at (0, 0, -8).
    if (shown && vehicle)
        if (GameObject* model = shown->model.get())
            model->transform().SetPosition(Vector3(0.0f, 0.0f, vehicle->trailerOffset));
    Raise([&](GarageEvents& e) { e.TrailerChanged(key); });
}

// The screen offers an arrow only where there is a neighbour; a request past either end of the
// list is ignored.
void VehicleManager::ChangeVehicleNext() {
    // With 3 trucks, index 2 gives 3 < 3, which is false, so the request is dropped.
    if (_currentVehicle + 1 < static_cast<int>(_vehicles.size()))
        ChangeVehicle(_vehicles.KeyAt(static_cast<size_t>(_currentVehicle + 1)));
}

void VehicleManager::ChangeVehiclePrevious() {
    // The first test keeps index 0 from becoming -1, which would turn into a huge position in the
    // cast to size_t.
    if (_currentVehicle > 0 && _currentVehicle - 1 < static_cast<int>(_vehicles.size()))
        ChangeVehicle(_vehicles.KeyAt(static_cast<size_t>(_currentVehicle - 1)));
}

void VehicleManager::ChangeTrailerNext() {
    // Steps through the shown truck's own list, so trailers it cannot pull are passed over.
    if (_currentTrailer + 1 < static_cast<int>(_availableTrailers.size()))
        ChangeTrailer(_availableTrailers[static_cast<size_t>(_currentTrailer + 1)]);
}

void VehicleManager::ChangeTrailerPrevious() {
    if (_currentTrailer > 0 && _currentTrailer - 1 < static_cast<int>(_availableTrailers.size()))
        ChangeTrailer(_availableTrailers[static_cast<size_t>(_currentTrailer - 1)]);
}

// Buys the shown truck whatever key the request carries. Having exactly the price is enough, since
// only a smaller amount is refused.
void VehicleManager::PurchaseVehicle(const std::string&) {
    const std::string key = CurrentVehicleKey();
    if (key.empty()) return;
    // The money test comes first, so an owned truck asked for with too few coins reports money.
    if (PlayerData::general.Coins() < GetVehiclePurchasePrice()) {
        Raise([&](GarageEvents& e) { e.VehiclePurchaseFailed(ActionFailureReason::NotEnoughMoney); });
        return;
    }
    if (IsVehiclePurchased()) {
        Raise([&](GarageEvents& e) { e.VehiclePurchaseFailed(ActionFailureReason::ItemAlreadyUnlocked); });
        return;
    }
    // Payment and unlocking both precede the event, because its listeners redraw at once from the
    // coins and the record.
    PlayerData::general.DecreaseMoney(Currency::Coins, GetVehiclePurchasePrice());
    PlayerData::vehicles[key].UnlockVehicle();
    Raise([&](GarageEvents& e) { e.VehiclePurchaseComplete(key); });
}

void VehicleManager::PurchaseTrailer(const std::string&) {
    const std::string trailerKey = CurrentTrailerKey();
    if (trailerKey.empty()) return;
    // Tests money before ownership, as for trucks, so the reported reason follows the same order.
    if (PlayerData::general.Coins() < GetTrailerPurchasePrice()) {
        Raise([&](GarageEvents& e) { e.TrailerPurchaseFailed(ActionFailureReason::NotEnoughMoney); });
        return;
    }
    if (IsTrailerPurchased()) {
        Raise([&](GarageEvents& e) { e.TrailerPurchaseFailed(ActionFailureReason::ItemAlreadyUnlocked); });
        return;
    }
    // The price is read through the current selection, so it has to be taken while the bought
    // trailer is still the shown one.
    PlayerData::general.DecreaseMoney(Currency::Coins, GetTrailerPurchasePrice());
    // The trailer belongs to the shown truck only; ChangeVehicle stored it as the selected one.
    PlayerData::vehicles[PlayerData::general.SelectedVehicle()].UnlockTrailer(trailerKey);
    Raise([&](GarageEvents& e) { e.TrailerPurchaseComplete(trailerKey); });
}

void VehicleManager::UpgradeVehicle(const std::string& key, UpgradeType upgradeType) {
    // Price and level are the shown truck's; the record written is the one named.
    const int price = GetUpgradePrice(upgradeType);
    if (PlayerData::general.Coins() < price) {
        Raise([&](GarageEvents& e) { e.VehicleUpgradeFailed(ActionFailureReason::NotEnoughMoney); });
        return;
    }
    const int level = GetUpgradeLevel(upgradeType);
    // Reached only with enough coins: at level 10 and multiplier 1 a player with fewer than 5500
    // coins is told about money, and one with more that the item is already unlocked.
    if (level >= kMaxUpgradeLevel) {
        Raise([&](GarageEvents& e) { e.VehicleUpgradeFailed(ActionFailureReason::ItemAlreadyUnlocked); });
        return;
    }
    PlayerData::general.DecreaseMoney(Currency::Coins, price);
    // At multiplier 1, a truck at level 3 pays 2000 and is written as level 4. The level comes
    // from the shown truck, so the key should name that same truck, as GarageUI's request does.
    PlayerData::vehicles[key].SetUpgradeLevel(upgradeType, level + 1);
    Raise([&](GarageEvents& e) { e.VehicleUpgradeComplete(key); });
}

// Static state would otherwise carry over from one test to the next. With the lists empty, index 0
// points at nothing and both current keys come back empty.
void VehicleManager::ResetForTests() {
    _vehicles.Clear();
    _trailers.Clear();
    _availableTrailers.clear();
    _currentVehicle = 0;
    _currentTrailer = 0;
}
