#pragma once
#include <string>

#include "core/GameTypes.h"
#include "economy/Price.h"

// The design values of one resource type.
struct ResourceGameData {
    // Name of its icon among the interface's sprites; empty when the interface draws its own.
    std::string sprite;
    ResourceType resourceType = ResourceType::Coal;
    Price purchasePrice;  // per unit bought at a source, paid in coins
    Price sellPrice;      // per unit sold at the market
};
