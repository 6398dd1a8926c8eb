#pragma once
#include <optional>
#include <string>
#include <vector>

#include "content/world/WorldLayout.h"
#include "platform/runtime/Math.h"

// The loading bays as data (data/bays.json): one yard plan shared by every bay, and one bay per
// building of the world layout other than the garage, each with its own look. A bay may override
// any member of the yard plan with its own "yard" object.
//
// The yard, in the bay's own frame (metres, y up, heading 0 faces +z):
//   - the truck spawns on the entry lane facing the loading area, a few metres short of it;
//   - the loading area lies straight ahead on that lane, long enough for the longest train;
//   - the lane turns in a loop onto the return lane, which leads through the exit trigger;
//   - the crane stands between the lanes, within reach of the conveyor, the beds and the drop
//     zone; the conveyor runs from its head (where crane-mode cargo appears) toward the crane, and
//     the drop zone lies beyond the head, where the reversed belt ends.
struct BayRect {
    Vector3 position{0.0f};  // centre on the ground
    Vector2 size{1.0f};      // x and z extent
};

struct BayYard {
    Vector2 ground{160.0f, 160.0f};
    Vector3 groundCentre{0.0f};
    float roadWidth = 8.0f;
    std::vector<Vector3> road;  // the lane's centre line, entry to exit
    WorldPose vehicleSpawn;
    WorldPose trailerSpawn;     // derived: kTrailerSpawnBehind behind the truck
    BayRect loadingArea;
    Vector3 parkAt{0.0f};       // where a driver stops the truck's origin for loading
    WorldPose crane;
    Vector3 conveyorFrom{0.0f};  // the head: crane-mode cargo appears here
    Vector3 conveyorTo{0.0f};    // the end toward the crane
    float conveyorWidth = 1.8f;
    BayRect dropZone;
    WorldPose exit;
    Vector3 exitSize{10.0f, 6.0f, 6.0f};
};

struct BayVariant {
    std::string key;    // the world point it serves
    std::string style;  // which buildings stand there: forest, sawmill, coal_mine, ore_mine, ironworks, market
    std::string title;  // the sign's text
    std::string ground; // "#RRGGBB"
    BayYard yard;
};

struct BayLayout {
    std::vector<BayVariant> bays;

    const BayVariant* Find(const std::string& key) const;

    static const std::vector<std::string>& Styles();

    // Reads and checks the file against the world layout: every point but the garage has exactly
    // one bay, and every bay serves a point. On failure returns nullopt and an error naming the
    // file, the entry and the field.
    static std::optional<BayLayout> Load(const std::string& path, const WorldLayout& world, std::string* error);
};
