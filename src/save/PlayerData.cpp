/*
 * Fills the three record maps from the loaded catalog when the component awakes, going through
 * sources, factories and vehicles in that order and stopping at the first key that already has a
 * record.
 */
#include "save/PlayerData.h"

#include "core/Log.h"
#include "economy/GameData.h"

namespace {
template <class Record, class Table>
bool FillFrom(const Table& table, RecordMap<Record>& records, const char* kind, std::string* error) {
    for (const auto& [key, entry] : table) {
        // Records added before a duplicate is met stay in the map; nothing is rolled back.
        if (!records.Add(key)) {
            const std::string message = std::string("The ") + kind + " record \"" + key + "\" already exists";
            if (error) *error = message;
            Tarnwick::Log::Error(message);
            return false;
        }
    }
    return true;
}
}  // namespace

bool PlayerData::FillRecords(std::string* error) {
    // Empty tables would add nothing and still count as success, so the catalog is tested up
    // front.
    if (!GameData::IsFilled()) {
        const std::string message = "The catalog must be loaded before the records are made";
        if (error) *error = message;
        Tarnwick::Log::Error(message);
        return false;
    }
    return FillFrom(GameData::sources, sources, "source", error) &&
           FillFrom(GameData::factories, factories, "factory", error) &&
           FillFrom(GameData::vehicles, vehicles, "vehicle", error);
}

void PlayerData::ResetForTests() {
    sources.Clear();
    factories.Clear();
    vehicles.Clear();
}

void PlayerData::Awake() {
    // The result can be dropped because FillRecords logs its failures itself.
    FillRecords();
}
