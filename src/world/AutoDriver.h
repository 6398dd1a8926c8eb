#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "world/HudDriver.h"

class GameObject;
class RoadGraph;
class TrafficSystem;
class VehiclePhysics;

// A driver for bots and tests: once the truck is ready it drives it along the road graph to the
// trip's destination, in the right-hand lane, through the driving screen's own controls
// (HudDriver): it moves the lever to D, holds and releases the pedals and the steering buttons
// as a player's fingers would, so the screen, the input events and the log show a player's
// drive. It plans its speed ahead: slower for sharper corners, braking gently toward them and
// toward the destination, so cargo stays aboard; it keeps its distance to traffic ahead and stops
// behind a stopped car. While the game is paused it does nothing.
// Main thread only.
class AutoDriver : public Component {
public:
    // Class-wide switch (the program's --autodrive): the World scene adds a driver when it is set.
    static inline bool enabledForWorld = false;
    static void ResetForTests() { enabledForWorld = false; }

    // Authored by the scene builder.
    const RoadGraph* roads = nullptr;
    // The scene's traffic, whose cars it keeps its distance to (none: an empty road).
    TrafficSystem* traffic = nullptr;
    float cruiseSpeed = 11.0f;         // m/s on straights
    float lateralAcceleration = 1.6f;  // m/s² allowed through corners
    float braking = 1.1f;              // m/s² planned deceleration
    float arrivalSpeed = 3.0f;         // m/s when reaching the destination's volume
    float arrivalLead = 10.0f;         // metres before the path's end where the arrival speed is reached
    float laneOffset = 2.25f;          // metres right of the centre line
    float sharpTurnRadius = 11.0f;     // metres, the arc through a sharp corner
    float followGap = 9.0f;            // metres kept to a stopped car ahead, bumper to bumper
    float stuckSeconds = 8.0f;         // gas held this long without moving on, nothing ahead: reset
    float junctionPatience = 6.0f;     // seconds it waits for a junction a car holds

    bool driving() const { return driving_; }
    bool arrived() const { return arrived_; }
    // The planned path (right-hand lane), for tests and debugging.
    const std::vector<Vector3>& path() const { return path_; }
    float TargetSpeed() const { return targetSpeed_; }
    // Metres to the nearest car in the truck's lane ahead, or a large number.
    float GapAhead() const { return gapAhead_; }
    const HudDriver& controls() const { return hud_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnVehicleSpawned(GameObject* vehicle);
    void OnVehicleReady();
    void OnTripFinish(std::string key);
    void Plan();
    // Distance along the path of the point nearest to `p`, searching forward from the last one.
    float Progress(const Vector3& p);
    Vector3 PointAt(float s) const;
    float SpeedLimitAt(float s) const;
    // Distance along the path from `s` to the first traffic car that stands in the lane ahead.
    float TrafficGap(float s) const;
    void Steer(float wantedAngle);
    void Pedals(float targetSpeed, float speed);

    Ref<GameObject> truck_;
    VehiclePhysics* vehicle_ = nullptr;
    bool ready_ = false;
    bool driving_ = false;
    bool arrived_ = false;
    std::vector<Vector3> path_;
    std::vector<float> along_;        // cumulative length at each path point
    std::vector<float> cornerLimit_;  // speed limit at each path point
    std::vector<int> nodeAt_;         // the road node each path point passes, -1 between
    size_t segment_ = 0;
    float targetSpeed_ = 0.0f;
    float gapAhead_ = 1e9f;
    float stuck_ = 0.0f;
    float stuckFrom_ = 0.0f;     // where along the path the stuck clock started
    float junctionWait_ = 0.0f;  // seconds waited before a held junction
    HudDriver hud_;
};
