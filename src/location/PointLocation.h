#pragma once
#include <string>

class ConveyorController;
class GameObject;
class PointController;
class Transform;

// One variant of the loading bay: everything the bay needs to know about the place the truck
// stands at. Authored by the scene builder; only the active variant's root is active.
struct PointLocation {
    // The location key this variant serves ("forest", "sawmill", "market").
    std::string name;
    GameObject* root = nullptr;
    // Where the crane rig stands in this variant.
    Transform* craneSpawnPoint = nullptr;
    // Where crane-mode purchases and exports appear: the head of the conveyor.
    Transform* cargoSpawnPoint = nullptr;
    ConveyorController* conveyor = nullptr;
    // The trigger on the exit road; its spawn transforms are where the truck and trailer start.
    PointController* exitPoint = nullptr;
};
