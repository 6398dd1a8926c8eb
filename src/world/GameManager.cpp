/*
 * Handles both ends of a trip, with the saved player data choosing each key. Awake builds the key
 * registry that Start depends on to place the truck, then the trailer, and last to announce the
 * destination. Other components learn of the spawned objects through events, so they must be
 * subscribed before Start runs. When a trip finishes, the reached key becomes the saved position
 * and the map scene is loaded.
 */
#include "world/GameManager.h"

#include "core/ApplicationManager.h"
#include "core/Log.h"
#include "core/events/GameEvents.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "save/PlayerData.h"
#include "world/PointController.h"

void GameManager::Awake() {
    _points.clear();
    // Entries must not be null, as the name is read here; of two points with the same name,
    // emplace keeps the first.
    for (PointController* point : points) _points.emplace(point->name, point);
}

void GameManager::OnEnable() {
    if (GameEvents::current) GameEvents::current->OnTripFinish.Subscribe(this, &GameManager::FinishTrip);
}

void GameManager::OnDisable() {
    if (GameEvents::current) GameEvents::current->OnTripFinish.Unsubscribe(this, &GameManager::FinishTrip);
}

PointController* GameManager::PointOf(const std::string& key) {
    auto it = _points.find(key);
    if (it != _points.end() && it->second) return it->second;
    Tarnwick::Log::Error("The world has no point \"" + key + "\"");
    return nullptr;
}

void GameManager::Start() {
    SpawnPlayer();
    SpawnTraier();
    SetupDestination();
}

void GameManager::SpawnPlayer() {
    const std::string key = PlayerData::general.SelectedVehicle();
    PointController* point = SpawnPoint();
    if (!point) return;
    const Transform* at = point->vehicleSpawnPoint;
    GameObject* truck = Resources::Instantiate(kVehicleTemplates + key, at->position(), at->rotation());
    if (truck && GameEvents::current) GameEvents::current->VehicleSpawned(truck);
}

void GameManager::SpawnTraier() {
    const std::string key = PlayerData::general.SelectedTrailer();
    // "none" means the truck drives without a trailer, so no point is looked up and no trailer
    // event is raised.
    if (key == "none") return;
    PointController* point = SpawnPoint();
    if (!point) return;
    const Transform* at = point->trailerSpawnPoint;
    GameObject* trailer = Resources::Instantiate(kTrailerTemplates + key, at->position(), at->rotation());
    if (trailer && GameEvents::current) GameEvents::current->TrailerSpawned(trailer);
}

// A saved position the world does not know (a renamed building, a damaged save) would otherwise
// leave the player with no truck at all: start such a trip at the garage instead.
PointController* GameManager::SpawnPoint() {
    // An unknown saved key logs an error before the garage is tried; the result is null only when
    // the garage is missing too, and the callers then spawn nothing.
    if (PointController* point = PointOf(PlayerData::general.CurrentPosition())) return point;
    return PointOf("garage");
}

void GameManager::SetupDestination() {
    PointController* destination = PointOf(PlayerData::general.CurrentDestination());
    if (destination && GameEvents::current) GameEvents::current->NavigationDestinationChanged(destination);
}

void GameManager::FinishTrip(std::string destination) {
    // Stored before the load, so the map finds the new position.
    PlayerData::general.SetCurrentPosition(destination);
    ApplicationManager::LoadScene("Map", false);
}
