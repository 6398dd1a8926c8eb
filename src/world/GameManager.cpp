#include "world/GameManager.h"

#include "core/ApplicationManager.h"
#include "core/events/GameEvents.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "save/PlayerData.h"
#include "world/PointController.h"

void GameManager::Awake() {
    _points.clear();
    for (PointController* point : points) _points.emplace(point->name, point);
}

void GameManager::OnEnable() {
    if (GameEvents::current) GameEvents::current->OnTripFinish.Subscribe(this, &GameManager::FinishTrip);
}

void GameManager::OnDisable() {
    if (GameEvents::current) GameEvents::current->OnTripFinish.Unsubscribe(this, &GameManager::FinishTrip);
}

void GameManager::Start() {
    SpawnPlayer();
    SpawnTraier();
    SetupDestination();
}

void GameManager::SpawnPlayer() {
    const std::string key = PlayerData::general.SelectedVehicle();
    const Transform* at = _points.at(PlayerData::general.CurrentPosition())->vehicleSpawnPoint;
    GameObject* truck = Resources::Instantiate(kVehicleTemplates + key, at->position(), at->rotation());
    if (GameEvents::current) GameEvents::current->VehicleSpawned(truck);
}

void GameManager::SpawnTraier() {
    const std::string key = PlayerData::general.SelectedTrailer();
    if (key == "none") return;
    const Transform* at = _points.at(PlayerData::general.CurrentPosition())->trailerSpawnPoint;
    GameObject* trailer = Resources::Instantiate(kTrailerTemplates + key, at->position(), at->rotation());
    if (GameEvents::current) GameEvents::current->TrailerSpawned(trailer);
}

void GameManager::SetupDestination() {
    if (GameEvents::current)
        GameEvents::current->NavigationDestinationChanged(
            _points.at(PlayerData::general.CurrentDestination()));
}

void GameManager::FinishTrip(std::string destination) {
    PlayerData::general.SetCurrentPosition(destination);
    ApplicationManager::LoadScene("Map", false);
}
