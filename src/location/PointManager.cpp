/*
 * Builds the loading bay for the player's current position, then turns stock into cargo there one
 * unit at a time. Start settles the active variant first, because the truck, the trailer and the
 * cargo all take their spawn points from it through _index. Purchases and exports follow one
 * pattern: find the holder of the stock, check that it has some, check that the unit can appear,
 * and only then take it and spawn it. Gaps in the scene are logged, and the set-up goes on where
 * it can.
 */
#include "location/PointManager.h"

#include "core/ApplicationManager.h"
#include "core/Log.h"
#include "core/events/GameEvents.h"
#include "economy/GameData.h"
#include "location/CargoObject.h"
#include "location/ConveyorController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Transform.h"
#include "save/PlayerData.h"
#include "world/GameManager.h"
#include "world/PointController.h"

namespace {

// Where an object starts when its authored spawn transform is missing: the world origin, so the
// player still gets a truck (and a way to see the fault) instead of an empty bay.
void PoseOf(const Transform* at, Vector3& position, Quaternion& rotation) {
    position = at ? at->position() : Vector3(0.0f);
    rotation = at ? at->rotation() : math::Identity();
}

}  // namespace

// Null while there are no variants, since Setup only stores indices it has found in _locations.
// The pointer leads into the vector, so it must not be kept across a change to _locations.
const PointLocation* PointManager::ActiveLocation() const {
    if (_index < 0 || _index >= static_cast<int>(_locations.size())) return nullptr;
    return &_locations[static_cast<size_t>(_index)];
}

void PointManager::OnEnable() {
    // If GameEvents is not there yet, nothing is subscribed, and the end of the trip does not
    // reach Exit.
    if (GameEvents::current) GameEvents::current->OnTripFinish.Subscribe(this, &PointManager::Exit);
}

void PointManager::OnDisable() {
    if (GameEvents::current) GameEvents::current->OnTripFinish.Unsubscribe(this, &PointManager::Exit);
}

void PointManager::Start() {
    Setup();
    SpawnPlayer();
    SpawnTraier();
}

void PointManager::Setup() {
    const std::string location = PlayerData::point.Location();
    // Every variant goes dark; the last one serving the location wins. None serving it leaves 0.
    for (size_t i = 0; i < _locations.size(); ++i) {
        // No break here, as the loop must also switch off the variants behind the match. With
        // "forest" at 0 and 2, _index ends as 2.
        if (_locations[i].name == location) _index = static_cast<int>(i);
        if (_locations[i].root) _locations[i].root->SetActive(false);
    }
    const PointLocation* active = ActiveLocation();
    if (!active) {
        Tarnwick::Log::Error("The loading bay has no variants; nothing to set up for \"" + location + "\"");
        return;
    }
    if (active->root)
        active->root->SetActive(true);
    else
        Tarnwick::Log::Error("Bay variant \"" + active->name + "\" has no root");

    if (!_crane)
        Tarnwick::Log::Error("The loading bay has no crane rig to place");
    else if (!active->craneSpawnPoint)
        Tarnwick::Log::Error("Bay variant \"" + active->name +
                             "\" has no crane spawn point; the crane stays");
    else
        _crane->SetPositionAndRotation(active->craneSpawnPoint->position(),
                                       active->craneSpawnPoint->rotation());

    const LocationAction action = PlayerData::point.Action();
    // For the other actions the conveyor stays as the scene has it; nothing here turns it back.
    if (action == LocationAction::Import || action == LocationAction::Sell) {
        if (active->conveyor)
            active->conveyor->EnableReverse();
        else
            Tarnwick::Log::Error("Bay variant \"" + active->name + "\" has no conveyor to reverse");
    }
}

void PointManager::SpawnPlayer() {
    const PointLocation* active = ActiveLocation();
    // A gap anywhere in the chain of variant, exit point and spawn point gives null, which PoseOf
    // turns into the origin.
    const Transform* at = active && active->exitPoint ? active->exitPoint->vehicleSpawnPoint : nullptr;
    if (!at)
        Tarnwick::Log::Error("The bay variant has no vehicle spawn point; the truck starts at the origin");
    Vector3 position;
    Quaternion rotation;
    PoseOf(at, position, rotation);
    // Nothing is put between prefix and key, so any separator must be part of the prefix.
    const std::string path = GameManager::kVehicleTemplates + PlayerData::general.SelectedVehicle();
    // An unknown template is logged by Instantiate; there is then no truck to announce.
    GameObject* truck = Resources::Instantiate(path, position, rotation);
    if (truck && GameEvents::current) GameEvents::current->VehicleSpawned(truck);
}

void PointManager::SpawnTraier() {
    const std::string key = PlayerData::general.SelectedTrailer();
    // Leaves before the spawn point is looked at, so a truck without a trailer logs no error.
    if (key == "none") return;
    const PointLocation* active = ActiveLocation();
    const Transform* at = active && active->exitPoint ? active->exitPoint->trailerSpawnPoint : nullptr;
    if (!at)
        Tarnwick::Log::Error("The bay variant has no trailer spawn point; the trailer starts at the origin");
    Vector3 position;
    Quaternion rotation;
    PoseOf(at, position, rotation);
    GameObject* trailer = Resources::Instantiate(GameManager::kTrailerTemplates + key, position, rotation);
    if (trailer && GameEvents::current) GameEvents::current->TrailerSpawned(trailer);
}

// A true result also vouches for the active variant and its cargo spawn point, which SpawnCargo
// uses without testing them again.
bool PointManager::CanSpawnCargo(ResourceType type) const {
    const PointLocation* active = ActiveLocation();
    if (!active || !active->cargoSpawnPoint) {
        Tarnwick::Log::Error("The bay variant has no cargo spawn point; nothing taken from the stock");
        return false;
    }
    // Checked before the stock is touched: a unit that cannot appear must not cost one.
    if (!Resources::HasTemplate(CargoObject::TemplatePath(EnumName(type)))) {
        Tarnwick::Log::Error("No cargo template for " + EnumName(type) + "; nothing taken from the stock");
        return false;
    }
    return true;
}

void PointManager::SpawnCargo(ResourceType type) {
    CargoObject::Spawn(EnumName(type), ActiveLocation()->cargoSpawnPoint);
}

void PointManager::PurchaseResource() {
    const std::string location = PlayerData::point.Location();
    const ResourceType type = PlayerData::point.Resource();
    SourceData* source = PlayerData::sources.Find(location);
    if (!source) {
        Tarnwick::Log::Error("There is no source \"" + location + "\" to buy " + EnumName(type) + " from");
        return;
    }
    // An empty stock ends quietly. From a stock of 1, the first call leaves 0 and spawns a unit,
    // and the next does nothing.
    if (source->Resources().GetResource(type) <= 0) return;
    if (!CanSpawnCargo(type)) return;
    source->Resources().Decrease(type, 1);
    SpawnCargo(type);
}

void PointManager::ExportResource() {
    const std::string location = PlayerData::point.Location();
    const ResourceType type = PlayerData::point.Resource();
    FactoryData* factory = PlayerData::factories.Find(location);
    // Both the player's factory and its game data must exist before anything is crafted.
    if (!factory || !GameData::factories.Contains(location)) {
        Tarnwick::Log::Error("There is no factory \"" + location + "\" to export " + EnumName(type) +
                             " from");
        return;
    }
    if (factory->GetAvailableAmountOfExportResource(type) <= 0) return;
    if (!CanSpawnCargo(type)) return;
    // One craft's imports, in recipe order.
    factory->Craft(type);
    SpawnCargo(type);
}

// The argument is there to fit the event; whatever it says, the map is loaded.
void PointManager::Exit(std::string) {
    ApplicationManager::LoadScene("Map", false);
}
