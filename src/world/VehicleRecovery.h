#pragma once
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class GameObject;
class RoadGraph;

// Puts a flipped, stuck or lost truck back on the road: on the nearest road's right-hand lane,
// upright, facing along the road (the way the truck faced, as near as the road allows), with its
// trailer set straightened out behind it, still hitched, and every cargo unit aboard at the place
// it had on its bed. The driving screen's "Reset" button (and a key) calls ResetVehicle().
// A spot on a point's spur is moved out along the spur, clear of the point's volume, so a reset
// never ends a trip by itself. Main thread only.
class VehicleRecovery : public Component {
public:
    // Authored by the scene builder.
    const RoadGraph* roads = nullptr;
    float laneOffset = 2.25f;      // metres right of the centre line
    float clearOfDeadEnd = 30.0f;  // metres kept from a spur's dead end
    float lift = 0.25f;            // metres above the ground the wheels are put down from

    void ResetVehicle();
    int resets() const { return resets_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnVehicleSpawned(GameObject* vehicle);
    void OnTripFinish(std::string key);

    Ref<GameObject> truck_;
    bool finished_ = false;
    int resets_ = 0;
};
