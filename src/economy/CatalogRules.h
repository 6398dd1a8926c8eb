#pragma once
#include <string>

#include "economy/GameDataAssets.h"

// The rules a catalog must satisfy, with errors in the reader's form (entry, field, problem).
class CatalogRules {
public:
    // What every catalog needs for the tables and the crafting rules to be sound: no duplicate
    // key within a kind or across sources and factories (they would share one stock), one
    // resource entry per type, each building requirement type once per factory, non-empty recipe
    // inputs, at most one recipe per product.
    static bool CheckStructure(const GameDataAssets& assets, std::string* error);

    // What the shipped game needs on top: all five resources, the fixed keys "forest",
    // "sawmill" and "mimas", and a trailer entry for "none" and for every key a truck offers.
    static bool CheckContent(const GameDataAssets& assets, std::string* error);

    // `kind[index] "key"`, the label of an entry in messages.
    static std::string Label(const char* kind, size_t index, const std::string& key);
};
