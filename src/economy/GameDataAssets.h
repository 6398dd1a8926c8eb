#pragma once
#include <string>
#include <vector>

#include "economy/FactoryGameData.h"
#include "economy/ResourceGameData.h"
#include "economy/SourceGameData.h"
#include "economy/TrailerGameData.h"
#include "economy/VehicleGameData.h"

// One authored catalog entry under its key (the asset's name).
template <class T>
struct CatalogAsset {
    std::string key;
    T entry;
};

// The authored arrays of the catalog, one per kind, in authored order: what the data file holds
// and what GameData files into its tables. Resources are keyed by their `resourceType`.
struct GameDataAssets {
    std::vector<CatalogAsset<SourceGameData>> sources;
    std::vector<CatalogAsset<FactoryGameData>> factories;
    std::vector<ResourceGameData> resources;
    std::vector<CatalogAsset<VehicleGameData>> vehicles;
    std::vector<CatalogAsset<TrailerGameData>> trailers;
};
