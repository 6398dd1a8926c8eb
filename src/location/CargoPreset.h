#pragma once
#include <vector>

#include "core/GameTypes.h"

class Transform;

// The slots in which one resource type is stacked on a cargo bed, in filling order. Slot i is
// where the i-th unit of the type sits; the number of slots is the bed's capacity for the type.
// The transforms are children of the trailer and live as long as it.
struct CargoPreset {
    ResourceType resourceType = ResourceType::Coal;
    std::vector<Transform*> transforms;
};
