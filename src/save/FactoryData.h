#pragma once
#include <string>

#include "core/GameTypes.h"
#include "save/ResourcesData.h"

// A factory's progress: its stock (delivered inputs, and building materials before it is built)
// and whether it is built. A view over the store that holds only its key. The crafting rules
// read the factory's recipes from the catalog. Main thread only.
class FactoryData {
public:
    explicit FactoryData(std::string key) : key_(key), resources_(std::move(key)) {}

    const std::string& Key() const { return key_; }
    ResourcesData& Resources() { return resources_; }
    const ResourcesData& Resources() const { return resources_; }

    // "gm_point_" + key + "_built", default false.
    bool IsBuilt() const;
    void SetIsBuilt(bool value);

    // Raises FactoryBuildingBegin(key); if any building requirement exceeds the stock of its
    // type (each compared with the whole stock on its own) raises
    // FactoryBuildingFailed(NotEnoughResources) and changes nothing; otherwise consumes every
    // requirement, marks the factory built, logs "unlock_factory_" + key and raises
    // FactoryBuildingComplete. It does not look at IsBuilt.
    void Build();

    // Index in the catalog's `crafts` of the first recipe that exports the type, or -1.
    int GetCraftIndex(ResourceType resourceType) const;

    // Consumes the inputs of one unit of the product without checking the stock: callers test
    // availability first. A product without a recipe is a data error: it is logged and nothing
    // is consumed.
    void Craft(ResourceType resourceType);

    // How many units of the product the stock can make: the smallest stock / amount (integer
    // division; an input with amount 0 counts as 0) over the recipe's inputs, never below 0.
    // 0 for a product without a recipe (logged as a data error).
    int GetAvailableAmountOfExportResource(ResourceType resourceType) const;

private:
    std::string key_;
    ResourcesData resources_;
};
