#pragma once
#include <cstdint>

#include "core/GameTypes.h"

// A place that produces one raw resource over time.
struct SourceGameData {
    ResourceType producedResource = ResourceType::Logs;
    // Stock limit per capacity level: the limit is CapacityLevel x defaultCapacity.
    std::int32_t defaultCapacity = 0;
};
