/*
 * Hands the spawned truck to the traffic system in two steps: OnVehicleSpawned stores it, and
 * OnVehicleReady starts the traffic around it. The events must come in that order, since a ready
 * signal with no stored truck starts nothing.
 */
#include "world/TrafficManager.h"

#include "core/events/GameEvents.h"
#include "platform/runtime/GameObject.h"

void TrafficManager::OnEnable() {
    if (GameEvents* events = GameEvents::current) {
        events->OnVehicleSpawned.Subscribe(this, &TrafficManager::Setup);
        events->OnVehicleReady.Subscribe(this, &TrafficManager::Initialize);
    }
}

void TrafficManager::OnDisable() {
    if (GameEvents* events = GameEvents::current) {
        events->OnVehicleSpawned.Unsubscribe(this, &TrafficManager::Setup);
        events->OnVehicleReady.Unsubscribe(this, &TrafficManager::Initialize);
    }
}

void TrafficManager::Setup(GameObject* vehicle) {
    truck_ = vehicle;
    _player = vehicle ? &vehicle->transform() : nullptr;
}

void TrafficManager::Initialize() {
    // Asks player() and not _player, because the raw pointer counts only while truck_ still refers
    // to an object.
    if (!_traffic || !player()) return;
    _traffic->Initialize(_player, _numberOfVehicles, _vehiclePool, _distanceToAdd, _distanceToRemove);
    _traffic->SetSpawnWaypointSelector(TrafficSystem::SpawnSelector::Forward);
}
