#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Math.h"

// Everything that stands or lies around the roads of a world, as data: made by SceneryGenerator
// from a WorldLayout and a seed (the same layout and seed always give the same scenery). The World
// scene builds its land from it, and the map picture draws its areas, so the two agree.
//
// Coordinates are the world's: x and z in metres on the terrain (the square of WorldLayout::size
// centred on the origin), y up. Outlines do not cross themselves and are star-shaped round
// their corners' average (fields are convex rectangles); they run either way round. Water and
// fields keep off the roads and the points; meadows, dirt and wood floors may run under a road
// (draw the roads over them).
struct SceneryArea {
    enum class Kind {
        Meadow,  // lighter grass
        Field,   // a ploughed or crop field (rgb says which)
        Dirt,    // bare earth
        Forest,  // the ground of a wood; its trees are items of kind Tree
        Water,   // a lake: no road, gate, spawn pose or loading area lies in it
    };
    Kind kind = Kind::Meadow;
    std::vector<Vector2> outline;  // (x, z) corners
    Vector3 rgb{0.0f};             // 0..255, the colour the World paints it
};

struct SceneryItem {
    enum class Kind {
        Tree,     // variant: 0 pine, 1 broadleaf, 2 birch, 3 poplar
        Bush,
        Rock,
        Fence,    // a straight run of posts and rails; scale is its length, heading its direction
        Lamp,     // a street lamp facing the road (heading: the way its arm points)
        House,    // variant: colour scheme
        Barn,     // a farm's barn
        Silo,
    };
    Kind kind = Kind::Tree;
    Vector3 position{0.0f};  // on the ground (y = 0)
    float heading = 0.0f;    // degrees about +y; 0 faces +z
    float scale = 1.0f;      // height for trees, size factor for the rest, length for fences
    int variant = 0;
    float radius = 1.0f;     // its footprint: nothing of it touches the ground further than this from position
};

// A road sign at a junction: a board beside the road, read by drivers arriving along `heading`,
// naming the places down each of the roads that leave the junction.
struct ScenerySign {
    Vector3 position{0.0f};
    float heading = 0.0f;
    std::vector<std::string> lines;  // e.g. "< FOREST", "^ MARKET": an arrow and a place, block capitals
    float radius = 3.0f;             // half the board's width: its footprint
};

// A hill beyond the drivable ground (outside the world's barrier): a smooth mound.
struct SceneryHill {
    Vector2 centre{0.0f};
    float radius = 100.0f;
    float height = 20.0f;
};

struct SceneryLayout {
    unsigned seed = 0;
    std::vector<SceneryArea> areas;  // drawn in this order (later over earlier)
    std::vector<SceneryItem> items;
    std::vector<ScenerySign> signs;
    std::vector<SceneryHill> hills;
};
