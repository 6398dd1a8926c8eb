/*
 * Reads and writes the player's general state straight through the key-value store, with each
 * getter supplying the value used while its key is unset. The trailer is the one entry without a
 * fixed key: its key is built from the selected vehicle at the time of the call.
 */
#include "save/GeneralData.h"

#include "platform/store/KeyValueStore.h"

namespace {
constexpr std::string_view kCoins = "gm_general_coins";
constexpr std::string_view kSkips = "gm_general_skips";
constexpr std::string_view kVehicle = "gm_general_vehicle";
constexpr std::string_view kPosition = "gm_general_position";
constexpr std::string_view kDestination = "gm_general_destination";

// Asked for on each access, so no reference to a store is held between calls.
KeyValueStore& Store() {
    return KeyValueStore::Current();
}
}  // namespace

int GeneralData::Coins() const {
    return Store().GetInt(kCoins, 1200);
}
void GeneralData::SetCoins(int value) {
    Store().SetInt(kCoins, value);
}
int GeneralData::Skips() const {
    return Store().GetInt(kSkips, 0);
}
void GeneralData::SetSkips(int value) {
    Store().SetInt(kSkips, value);
}

std::string GeneralData::SelectedVehicle() const {
    return Store().GetString(kVehicle, "mimas");
}
void GeneralData::SetSelectedVehicle(std::string_view value) {
    Store().SetString(kVehicle, value);
}

std::string GeneralData::SelectedTrailerKey() const {
    // With no vehicle stored yet this gives "gm_vehicle_mimas_trailer".
    return "gm_vehicle_" + SelectedVehicle() + "_trailer";
}
std::string GeneralData::SelectedTrailer() const {
    return Store().GetString(SelectedTrailerKey(), "none");
}
void GeneralData::SetSelectedTrailer(std::string_view value) {
    // When both change, select the vehicle first; otherwise the trailer is recorded for the
    // previous vehicle.
    Store().SetString(SelectedTrailerKey(), value);
}

std::string GeneralData::CurrentPosition() const {
    return Store().GetString(kPosition, "garage");
}
void GeneralData::SetCurrentPosition(std::string_view value) {
    Store().SetString(kPosition, value);
}
std::string GeneralData::CurrentDestination() const {
    return Store().GetString(kDestination, "forest");
}
void GeneralData::SetCurrentDestination(std::string_view value) {
    Store().SetString(kDestination, value);
}
