#pragma once
#include <cstdint>

#include "core/GameTypes.h"

// An amount of one resource: a building requirement, a recipe input or a recipe's product.
struct RequiredResource {
    ResourceType type = ResourceType::Planks;
    std::int32_t amount = 0;

    RequiredResource() = default;
    RequiredResource(ResourceType type, std::int32_t amount) : type(type), amount(amount) {}
};
