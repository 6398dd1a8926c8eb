#pragma once
#include <vector>

#include "economy/CraftReceipt.h"
#include "economy/RequiredResource.h"

// A building that is built from delivered materials and then turns deliveries into products.
// The catalog guarantees at most one recipe per product type and no recipe without inputs.
struct FactoryGameData {
    std::vector<RequiredResource> buildingResources;
    std::vector<CraftReceipt> crafts;
};
