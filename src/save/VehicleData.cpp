/*
 * Reads and writes one truck's record, building the store key afresh from the truck's key on every
 * access. Flags pass through SaveStore, while texts and numbers go straight to the key-value
 * store. The two unlock methods combine these writes with a change of selection in the general
 * player data and an analytics event. The upgrade methods taking a type only route to the matching
 * named accessor, so each level has a single store key.
 */
#include "save/VehicleData.h"

#include "platform/store/KeyValueStore.h"
#include "save/PlayerData.h"
#include "save/SaveStore.h"
#include "services/Analytics.h"

namespace {
KeyValueStore& Store() {
    return KeyValueStore::Current();
}
}  // namespace

// The suffix brings its own underscore: key "a" with "_odometer" gives "gm_vehicle_a_odometer".
std::string VehicleData::StoreKey(std::string_view suffix) const {
    std::string key = "gm_vehicle_" + key_;
    key += suffix;
    return key;
}

bool VehicleData::IsPurchased() const {
    return SaveStore::GetBool(StoreKey("_purchased"), false);
}
void VehicleData::SetIsPurchased(bool value) {
    SaveStore::SetBool(StoreKey("_purchased"), value);
}
std::string VehicleData::Trailer() const {
    return Store().GetString(StoreKey("_trailer"), "none");
}
void VehicleData::SetTrailer(std::string_view value) {
    Store().SetString(StoreKey("_trailer"), value);
}
int VehicleData::PowerLevel() const {
    return Store().GetInt(StoreKey("_upgrade_power"), 0);
}
void VehicleData::SetPowerLevel(int value) {
    Store().SetInt(StoreKey("_upgrade_power"), value);
}
int VehicleData::HandlingLevel() const {
    return Store().GetInt(StoreKey("_upgrade_handling"), 0);
}
void VehicleData::SetHandlingLevel(int value) {
    Store().SetInt(StoreKey("_upgrade_handling"), value);
}
int VehicleData::BrakesLevel() const {
    return Store().GetInt(StoreKey("_upgrade_brakes"), 0);
}
void VehicleData::SetBrakesLevel(int value) {
    Store().SetInt(StoreKey("_upgrade_brakes"), value);
}
int VehicleData::FuelLevel() const {
    return Store().GetInt(StoreKey("_upgrade_fuel"), 0);
}
void VehicleData::SetFuelLevel(int value) {
    Store().SetInt(StoreKey("_upgrade_fuel"), value);
}
int VehicleData::Odometer() const {
    return Store().GetInt(StoreKey("_odometer"), 0);
}
void VehicleData::SetOdometer(int value) {
    Store().SetInt(StoreKey("_odometer"), value);
}

bool VehicleData::IsTrailerPurchased(const std::string& trailerKey) const {
    if (trailerKey == "none") return true;
    // Trailer flags share the truck's key space: truck "a" and trailer "b" use "gm_vehicle_a_b". A
    // trailer key must therefore differ from the fixed suffixes, such as "odometer" or
    // "purchased".
    return SaveStore::GetBool(StoreKey("_" + trailerKey), false);
}

void VehicleData::UnlockVehicle() {
    // Ownership is stored before the selection changes, so this truck is never selected while
    // still unowned.
    SetIsPurchased(true);
    PlayerData::general.SetSelectedVehicle(key_);
    Analytics::Log("unlock_vehicle_" + key_);
}

void VehicleData::UnlockTrailer(const std::string& trailerKey) {
    SaveStore::SetBool(StoreKey("_" + trailerKey), true);
    // The ownership above is stored under this truck's key, but the selection goes through the
    // general view, which follows the selected truck. The two describe one truck only when this
    // record is the selected one.
    PlayerData::general.SetSelectedTrailer(trailerKey);
    Analytics::Log("unlock_vehicle_" + key_ + "_trailer", "trailer", trailerKey);
}

int VehicleData::GetUpgradeLevel(UpgradeType upgradeType) const {
    switch (upgradeType) {
        case UpgradeType::Power:
            return PowerLevel();
        case UpgradeType::Handling:
            return HandlingLevel();
        case UpgradeType::Brakes:
            return BrakesLevel();
        case UpgradeType::Fuel:
            return FuelLevel();
    }
    // Reached only by a number cast to the type without a matching case; -1 stays distinct from
    // the default level 0.
    return -1;
}

void VehicleData::SetUpgradeLevel(UpgradeType upgradeType, int value) {
    // The level is passed on as given, with no range check, so the caller keeps it within the
    // upgrade's bounds.
    switch (upgradeType) {
        case UpgradeType::Power:
            SetPowerLevel(value);
            return;
        case UpgradeType::Handling:
            SetHandlingLevel(value);
            return;
        case UpgradeType::Brakes:
            SetBrakesLevel(value);
            return;
        case UpgradeType::Fuel:
            SetFuelLevel(value);
            return;
    }
}
