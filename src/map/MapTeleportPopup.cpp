/*
 * Holds a destination until the player drives there or earns the teleport reward. Both ways read
 * the stored key, so Open sets it before anything else.
 */
#include "map/MapTeleportPopup.h"

#include "core/ApplicationManager.h"
#include "core/events/AdsEvents.h"
#include "core/events/GameEvents.h"
#include "platform/store/KeyValueStore.h"
#include "save/PlayerData.h"
#include "services/AdsManager.h"

void MapTeleportPopup::Open(const std::string& key) {
    _destination = key;
    // A missing value reads as 0 and so counts as tutorial not finished.
    if (KeyValueStore::Current().GetInt("gm_tutorial_complete", 0) == 1)
        InterfaceElement::Open(key);
    else
        Drive();
}

void MapTeleportPopup::Drive() {
    GameEvents::current->TripBegin(_destination);
}

void MapTeleportPopup::PlayAds() {
    AdsManager::ShowRewarded(RewardType::Teleport);
}

void MapTeleportPopup::OnEnable() {
    AdsEvents::current->OnTeleport.Subscribe(this, &MapTeleportPopup::Teleport);
}

void MapTeleportPopup::OnDisable() {
    AdsEvents::current->OnTeleport.Unsubscribe(this, &MapTeleportPopup::Teleport);
}

void MapTeleportPopup::Teleport() {
    // Saved before the reload, because MapUI places the marker from this position when it starts.
    PlayerData::general.SetCurrentPosition(_destination);
    ApplicationManager::LoadScene("Map", false);
}
