/*
 * Moves the truck by writing the save first and switching to the Garage scene last.
 */
#include "map/MapGaragePopup.h"

#include "core/ApplicationManager.h"
#include "save/PlayerData.h"

void MapGaragePopup::Continue() {
    PlayerData::general.SetCurrentPosition(kGarageKey);
    PlayerData::cargo.ClearItems();
    ApplicationManager::LoadScene("Garage", true);
}
