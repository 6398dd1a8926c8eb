#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/navigation/RoadGraph.h"
#include "platform/runtime/Math.h"

// The world as data (data/world.json): the road network, one point per place a truck can stand
// ("garage", every source, every factory, "market") and the scenery around them. The World
// scene and the map picture are both built from it, so they always agree.
//
// A point sits at the dead end of a spur road. Everything a trip needs is derived from the spur:
//   - the trigger volume covers the spur's last metres at the building;
//   - the truck spawns further out on the spur, facing away from the building (outside the
//     trigger, so a trip never ends at once);
//   - the trailer set spawns right behind the truck, within reach of its hitch.
struct WorldPose {
    Vector3 position{0.0f};
    float heading = 0.0f;  // degrees about +y; 0 faces +z
    Quaternion rotation() const;
};

struct WorldPoint {
    std::string key;
    std::string node;         // the spur's dead-end node
    Vector3 building{0.0f};   // centre of the building's footprint
    Vector3 buildingSize{20.0f, 8.0f, 20.0f};
    WorldPose trigger;        // centre and orientation of the trigger volume
    Vector3 triggerSize{12.0f, 6.0f, 10.0f};
    WorldPose vehicleSpawn;
    WorldPose trailerSpawn;
};

struct WorldScenery {
    Vector3 position{0.0f};
    Vector3 size{10.0f};
    float heading = 0.0f;
    std::string color;  // "#RRGGBB"
};

struct WorldLayout {
    float size = 1000.0f;  // the terrain is a square of this side, centred on the origin
    RoadGraph roads;
    std::vector<WorldPoint> points;
    std::vector<WorldScenery> scenery;

    const WorldPoint* FindPoint(const std::string& key) const;

    // Reads and checks the file. On failure returns nullopt and an error naming the file, the
    // entry and the field.
    static std::optional<WorldLayout> Load(const std::string& path, std::string* error);

    // Spawn distances along the spur, in metres from its dead end.
    static constexpr float kTriggerDepth = 10.0f;
    static constexpr float kVehicleSpawnDistance = 52.0f;
    static constexpr float kTrailerSpawnBehind = 5.0f;  // from the truck's origin to the trailer's
};
