#pragma once
#include <string>

#include "core/GameTypes.h"
#include "economy/CatalogTable.h"
#include "economy/GameDataAssets.h"

// The game's design data: five class-wide tables, filled once per run from the catalog file and
// read-only afterwards. Lookups go by key (`GameData::sources.at...` is `GameData::sources[key]`);
// a key that is not there throws, since every key the game uses comes from the catalog itself,
// the save or the scene markers, which the data keeps consistent.
//
// The program calls Load before anything reads the save, because the save holder makes its
// records from these tables' key lists. Main thread only.
class GameData {
public:
    static constexpr const char* kFileName = "catalog.json";

private:
    static inline CatalogTable<std::string, SourceGameData> sources_;
    static inline CatalogTable<std::string, FactoryGameData> factories_;
    static inline CatalogTable<ResourceType, ResourceGameData> resources_;
    static inline CatalogTable<std::string, VehicleGameData> vehicles_;
    static inline CatalogTable<std::string, TrailerGameData> trailers_;
    static inline bool filled_ = false;

public:
    static inline const CatalogTable<std::string, SourceGameData>& sources = sources_;
    static inline const CatalogTable<std::string, FactoryGameData>& factories = factories_;
    static inline const CatalogTable<ResourceType, ResourceGameData>& resources = resources_;
    static inline const CatalogTable<std::string, VehicleGameData>& vehicles = vehicles_;
    static inline const CatalogTable<std::string, TrailerGameData>& trailers = trailers_;

    // Reads `dataDir`/catalog.json, checks it and fills the tables. On any fault (unreadable or
    // malformed file, unknown name, missing or mistyped field, duplicate key, recipe without
    // inputs or two recipes of one product, content the game cannot run without) nothing is
    // filled, false is returned and `error` names the file, the entry and the field.
    // A second successful fill in one run is refused the same way.
    static bool Load(const std::string& dataDir, std::string* error);

    // Files authored arrays into the tables after the structural checks of Load (duplicates and
    // recipes). Used by Load and by tests that build a small catalog in code.
    static bool Fill(const GameDataAssets& assets, std::string* error);

    static bool IsFilled() { return filled_; }

    // Empties the tables. Tests only.
    static void ResetForTests();
};
