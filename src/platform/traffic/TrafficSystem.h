#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

class GameObject;
class RoadGraph;
class Rigidbody;
class Transform;
class VehiclePhysics;

// Which object templates the traffic draws its cars from (resource paths), in turn.
struct TrafficVehiclePool {
    std::vector<std::string> templates;
};

// The traffic: a pool of cars kept on the roads around the player. Each car is a kinematic body
// moved along its lane every physics step (so pausing game time stops it with the physics): in
// the right-hand lane of the road graph, slower through bends, keeping its distance to whatever
// stands in its lane ahead (other cars, the player's truck and trailers), and giving way at
// junctions: a car enters a junction only while no other car holds it and the player's train is
// not in it. It never moves into anything: each step's advance ends short of the nearest thing
// ahead. Cars appear on waypoints that the spawn rule picks (beyond the add distance, clear of
// other cars and of the player) and are taken off the road beyond the remove distance, or when
// they have stood still for a long time out of the player's sight (or, to break a gridlock,
// twice as long anywhere). The pool's objects are
// deactivated while off the road and activated when put on it, so their components see every
// enabling. Deterministic: the same roads, player and start give the same traffic.
// Main thread only.
class TrafficSystem : public Component {
public:
    // Spawn-waypoint rules: anywhere in the ring around the player, or only ahead of it.
    enum class SpawnSelector { Ring, Forward };

    // Authored by the scene builder.
    const RoadGraph* roads = nullptr;
    float laneOffset = 2.25f;          // metres right of a road's centre line
    float cruiseSpeed = 12.0f;         // m/s on straights
    float lateralAcceleration = 2.0f;  // m/s² through bends
    float acceleration = 2.0f;         // m/s²
    float braking = 3.5f;              // m/s² planned; up to twice that when something appears ahead
    float standOff = 3.0f;             // metres kept to a stopped obstacle, bumper to bumper
    float junctionRadius = 11.0f;      // lanes stop this far from a junction's centre
    float yieldLine = 8.0f;            // metres further back a car waits for the player's truck
    float makeRoom = 8.0f;             // metres a waiting car backs away from a stopped truck
    float stuckSeconds = 30.0f;        // standing this long out of sight: taken off the road
    uint32_t seed = 1;

    void Initialize(Transform* player, int numberOfVehicles, const TrafficVehiclePool& pool,
                    float distanceToAdd, float distanceToRemove);
    void SetSpawnWaypointSelector(SpawnSelector selector) { selector_ = selector; }
    bool initialized() const { return initialized_; }

    // A car as the traffic sees it: where it is, its footprint and speed.
    struct CarState {
        GameObject* object = nullptr;
        bool active = false;
        Vector3 position{0.0f};
        Vector3 forward{0.0f, 0.0f, 1.0f};
        float speed = 0.0f;
        float halfLength = 2.2f;
        float halfWidth = 0.95f;
        float stoodStill = 0.0f;  // seconds at rest
    };
    std::vector<CarState> Cars() const;
    // Whether a car holds the junction at a road node (is in it, or committed to entering it).
    bool JunctionHeld(int node) const;
    int activeCount() const;
    int spawned() const { return spawned_; }
    int removed() const { return removed_; }
    // Cars taken away in sight to break a gridlock.
    int gridlocks() const { return gridlocks_; }
    float distanceToAdd() const { return distanceToAdd_; }
    float distanceToRemove() const { return distanceToRemove_; }

    // A flat box: centre, forward, half extents along and across.
    struct Footprint {
        Vector3 centre{0.0f};
        Vector3 forward{0.0f, 0.0f, 1.0f};
        float halfLength = 0.0f;
        float halfWidth = 0.0f;
    };
    // How far `p` lies from the footprint (0 inside).
    static float Distance(const Footprint& f, const Vector3& p);
    static bool Overlap(const Footprint& a, const Footprint& b, float tolerance = 0.0f);
    // The player's truck and trailers as the traffic sees them.
    std::vector<Footprint> PlayerFootprints() const;

    static constexpr float kSample = 2.0f;  // metres between path samples

protected:
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    struct Sample {
        Vector3 p;
        float along;   // metres from the path's first sample
        float limit;   // speed limit here, m/s
        int junction;  // node index while inside a junction, -1 on a lane
    };
    struct Car {
        Ref<GameObject> object;
        Rigidbody* body = nullptr;
        bool active = false;
        std::vector<Sample> path;           // from the car's position onwards
        float s = 0.0f;                     // distance along path
        int road = -1, from = -1, to = -1;  // the last lane appended
        float speed = 0.0f;
        float stoodStill = 0.0f;
        float backed = 0.0f;    // metres backed away from the player since it last drove on
        int holds = -1;         // the junction it holds
        float holdEnd = 0.0f;   // where along the path that junction ends
        size_t limitsFrom = 0;  // samples before this one have their speed limits
        float halfLength = 2.2f, halfWidth = 0.95f;
        Vector3 position{0.0f}, forward{0.0f, 0.0f, 1.0f};
    };
    struct Waypoint {
        Vector3 p;
        int road, from, to;
        float along;  // metres from the lane's start
    };

    void BuildWaypoints();
    bool IsSpur(int road) const;
    void LaneEnds(int road, int from, int to, Vector3* start, Vector3* end) const;
    void AppendLane(Car& car, int road, int from, int to, float startAlong);
    int NextRoad(int road, int at);
    void AppendJunction(Car& car, int at, int nextRoad, int nextTo);
    void Extend(Car& car);
    void Trim(Car& car);
    Vector3 PointAt(const Car& car, float s, Vector3* tangent) const;
    void TrySpawn();
    bool Clear(const Vector3& p, float radius) const;
    void Remove(Car& car);
    void Drive(Car& car, size_t index, const std::vector<Footprint>& player, float dt);
    // A car that waits right in front of a truck that stands still may be in the truck's way
    // (a long train swings wide through a junction): it backs off a few metres, slowly, if
    // nothing is behind it. Returns whether it moved.
    bool MakeRoom(Car& car, size_t index, const std::vector<Footprint>& player, float dt);
    void UpdatePlayerShape();
    // The player has the junction: its train is in it, or the truck is heading into it too fast
    // to stop short of it. Cars give it way.
    bool PlayerHas(int node, const std::vector<Footprint>& player) const;

    bool initialized_ = false;
    Ref<GameObject> player_;
    std::vector<Ref<GameObject>> train_;
    std::vector<Footprint> playerLocal_;  // per body, in its own frame
    Vector3 playerLast_{0.0f};
    float playerSpeed_ = 0.0f;
    float playerStill_ = 0.0f;  // seconds the truck has stood still
    int numberOfVehicles_ = 0;
    TrafficVehiclePool pool_;
    float distanceToAdd_ = 100.0f;
    float distanceToRemove_ = 150.0f;
    SpawnSelector selector_ = SpawnSelector::Ring;
    std::vector<Car> cars_;
    std::vector<Waypoint> waypoints_;
    std::vector<int> junctionHolder_;  // car index per node, -1 free
    std::mt19937 rng_;
    int steps_ = 0;
    int spawned_ = 0;
    int removed_ = 0;
    int gridlocks_ = 0;
};
