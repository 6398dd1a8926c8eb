#pragma once
#include <string>

#include "content/world/SceneryLayout.h"
#include "content/world/WorldLayout.h"

// Places the land around a world's roads: meadows, fields and dirt patches, a lake where no road
// runs, woods round the forest point and rows of trees along the roads, bushes, rocks, fences,
// lamps at the junctions, houses and farms, the junctions' road signs and the hills beyond the
// barrier. Deterministic: the same layout and seed give the same scenery on every machine (its
// own integer generator, no std distributions).
//
// Nothing is placed on a road (its width plus a shoulder), a point's spur end and gate, a spawn
// pose, a loading area (trigger volume) or a point's building ground; KeepOut says where.
class SceneryGenerator {
public:
    static constexpr unsigned kDefaultSeed = 20261225u;
    // Clear ground kept each side of a road's edge (its shoulder, kerb and lamps stand inside).
    static constexpr float kRoadClearance = 4.0f;
    // Clear ground kept round a spawn pose, a trigger volume and a point's building ground.
    static constexpr float kPointClearance = 6.0f;
    // The drivable ground's edge: the World's barrier stands this far inside the terrain's edge.
    static constexpr float kBarrierInset = 10.0f;
    // A point's gate and sign stand within this many metres of its spur's dead end.
    static constexpr float kGateReach = 46.0f;

    static SceneryLayout Generate(const WorldLayout& layout, unsigned seed = kDefaultSeed);

    // The ground a point's own buildings take (beside and behind the spur's dead end), as a
    // centre, an extent along the building's axes and the heading of its +z (facing the road).
    struct PlaceGround {
        Vector3 centre{0.0f};
        Vector2 extent{0.0f};  // full size across (x) and along (z)
        float heading = 0.0f;
    };
    static PlaceGround PlaceGroundOf(const WorldLayout& layout, const WorldPoint& point);

    // True when a disc of `radius` at (x, z) is clear of every road (plus kRoadClearance), every
    // spawn pose, trigger volume and place ground (plus kPointClearance), and stays on the
    // drivable ground.
    static bool Clear(const WorldLayout& layout, const Vector2& at, float radius);

    // A point's name on signs: its key in capitals, '_' as a blank ("coal_mine" -> "COAL MINE").
    static std::string Title(const std::string& key);
};
