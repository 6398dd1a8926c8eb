#pragma once
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "location/PointLocation.h"
#include "platform/runtime/Component.h"

class Transform;

// The loading bay's set-up: at scene start it activates the variant of the current position,
// moves the crane rig there, runs the conveyor backwards for an import or sale, and spawns the
// selected truck and trailer at the variant's exit point. Offers the two crane-mode spawns (one
// unit of stock to the conveyor head), and leaves for the map when the truck reaches the exit.
// Main thread only.
class PointManager : public Component {
public:
    // Authored: every variant, and the crane rig moved into the active one.
    std::vector<PointLocation> _locations;
    Transform* _crane = nullptr;

    // Index of the active variant in _locations.
    int Index() const { return _index; }
    const PointLocation* ActiveLocation() const;

    // Crane mode, pending Purchase: one unit of the source's stock to the conveyor head.
    void PurchaseResource();
    // Crane mode, pending Export: one craft's imports consumed, one product to the conveyor head.
    void ExportResource();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Setup();
    void SpawnPlayer();
    void SpawnTraier();
    void Exit(std::string destination);
    // Whether one unit of `type` can appear at the active variant's cargo spawn point (logged
    // when not), checked before any stock is taken.
    bool CanSpawnCargo(ResourceType type) const;
    void SpawnCargo(ResourceType type);

    int _index = 0;
};
