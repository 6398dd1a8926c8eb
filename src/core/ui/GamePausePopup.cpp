/*
 * Ties the pause state of the game to the popup's visibility, and leaves for another scene from
 * its menu button.
 */
#include "core/ui/GamePausePopup.h"

#include "core/ApplicationManager.h"
#include "core/events/GameEvents.h"
#include "platform/store/KeyValueStore.h"
#include "save/PlayerData.h"

void GamePausePopup::Open() {
    ApplicationManager::SetPause(true);
    InterfaceElement::Open();
}

void GamePausePopup::Close() {
    ApplicationManager::SetPause(false);
    InterfaceElement::Close();
}

void GamePausePopup::Menu() {
    // A flag that was never stored reads as 0 and so counts as an unfinished tutorial.
    if (KeyValueStore::Current().GetInt("gm_tutorial_complete", 0) == 0 && GameEvents::current)
        GameEvents::current->TutorialRestart();
    // Always resume before switching, or the next scene would start paused.
    Close();
    // Only the position "garage" opens Garage; any other value opens Map.
    ApplicationManager::LoadScene(PlayerData::general.CurrentPosition() == "garage" ? "Garage" : "Map",
                                  false);
}
