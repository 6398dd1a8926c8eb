/*
 * Branches on where the truck stands; the drive request carries only the building key, not the
 * action or resource type.
 */
#include "map/TradeAction.h"

#include "core/ApplicationManager.h"
#include "core/events/MapEvents.h"
#include "save/PlayerData.h"

void TradeAction::Apply(LocationAction action, ResourceType resourceType, const std::string& buildingKey) {
    if (PlayerData::general.CurrentPosition() == buildingKey)
        ApplicationManager::LoadLocation(action, resourceType);
    else
        MapEvents::current->ClickDrive(buildingKey);
}
