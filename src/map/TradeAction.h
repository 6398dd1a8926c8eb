#pragma once
#include <string>

#include "core/GameTypes.h"

// The rule every map popup applies to a trade item's click: a trade happens only in the loading
// bay of the building where the truck stands. If `CurrentPosition` equals `buildingKey` (exact,
// case-sensitive) the pending action and resource are stored and the loading bay is entered;
// otherwise a drive to the building is requested with ClickDrive. Nothing else changes here:
// coins and stock move in the loading bay. Main thread only.
class TradeAction {
public:
    static void Apply(LocationAction action, ResourceType resourceType, const std::string& buildingKey);
};
