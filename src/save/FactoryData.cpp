/*
 * Building spends the factory's stock once against the catalog's requirements, and crafting spends
 * it again for each unit produced. Craft and the availability count both choose the recipe through
 * GetCraftIndex, so they agree on which inputs apply. The intended order is to ask for the
 * available amount and then call Craft once per unit. Craft only takes inputs away; crediting the
 * product is left to the caller.
 */
#include "save/FactoryData.h"

#include <algorithm>
#include <limits>

#include "core/Log.h"
#include "core/events/MapEvents.h"
#include "economy/GameData.h"
#include "save/SaveStore.h"
#include "services/Analytics.h"

bool FactoryData::IsBuilt() const {
    return SaveStore::GetBool("gm_point_" + key_ + "_built", false);
}
void FactoryData::SetIsBuilt(bool value) {
    SaveStore::SetBool("gm_point_" + key_ + "_built", value);
}

void FactoryData::Build() {
    MapEvents* events = MapEvents::current;
    // With no current MapEvents the notifications are skipped, but the build itself still goes
    // ahead.
    if (events) events->FactoryBuildingBegin(key_);
    const auto& requirements = GameData::factories[key_].buildingResources;
    // All checks first, so that a failed build consumes nothing.
    for (const auto& required : requirements) {
        if (resources_.GetResource(required.type) < required.amount) {
            if (events) events->FactoryBuildingFailed(ActionFailureReason::NotEnoughResources);
            return;
        }
    }
    for (const auto& required : requirements) resources_.Decrease(required.type, required.amount);
    // The stock and the flag are stored before the completion event, so its listeners already find
    // the factory built.
    SetIsBuilt(true);
    Analytics::Log("unlock_factory_" + key_);
    if (events) events->FactoryBuildingComplete();
}

int FactoryData::GetCraftIndex(ResourceType resourceType) const {
    const auto& crafts = GameData::factories[key_].crafts;
    for (size_t i = 0; i < crafts.size(); ++i)
        if (crafts[i].export_.type == resourceType) return static_cast<int>(i);
    return -1;
}

void FactoryData::Craft(ResourceType resourceType) {
    const int index = GetCraftIndex(resourceType);
    if (index < 0) {
        Tarnwick::Log::Error("Factory \"" + key_ + "\" has no recipe for " + EnumName(resourceType));
        return;
    }
    for (const auto& input : GameData::factories[key_].crafts[index].import)
        resources_.Decrease(input.type, input.amount);
}

int FactoryData::GetAvailableAmountOfExportResource(ResourceType resourceType) const {
    const int index = GetCraftIndex(resourceType);
    if (index < 0) {
        Tarnwick::Log::Error("Factory \"" + key_ + "\" has no recipe for " + EnumName(resourceType));
        return 0;
    }
    const auto& inputs = GameData::factories[key_].crafts[index].import;
    if (inputs.empty()) return 0;  // the catalog refuses such a recipe
    // Starts at the largest int so that the first input replaces it. For a recipe of 2 logs and 1
    // coal with 7 logs and 2 coal in stock, the units are 3 and 2, and the result is 2.
    int smallest = std::numeric_limits<int>::max();
    for (const auto& input : inputs) {
        // The zero test also keeps the integer division from dividing by zero.
        const int units = input.amount == 0 ? 0 : resources_.GetResource(input.type) / input.amount;
        smallest = std::min(smallest, units);
    }
    // A stock driven below zero must not read as a negative number of products.
    return std::max(smallest, 0);
}
