#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/traffic/TrafficSystem.h"

class GameObject;
class Transform;

// Starts the World's traffic around the player's truck once the truck is ready (every trailer
// hitched): `_numberOfVehicles` cars from `_vehiclePool`, added beyond `_distanceToAdd` metres
// from the truck on waypoints ahead of it and taken away beyond `_distanceToRemove`.
// Main thread only.
class TrafficManager : public Component {
public:
    // Authored.
    int _numberOfVehicles = 1;
    TrafficVehiclePool _vehiclePool;
    float _distanceToAdd = 100.0f;
    float _distanceToRemove = 150.0f;
    TrafficSystem* _traffic = nullptr;

    Transform* player() const { return truck_ ? _player : nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Setup(GameObject* vehicle);
    void Initialize();

    Transform* _player = nullptr;
    Ref<GameObject> truck_;
};
