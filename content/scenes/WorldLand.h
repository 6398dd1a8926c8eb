#pragma once
#include "content/world/SceneryLayout.h"
#include "content/world/WorldLayout.h"

class GameObject;

// The World's look, built from its layout and scenery: the ground with its meadows, fields, wood
// floors and lake, the hills beyond the barrier, the roads with shoulders, markings and junction
// patches, the trees, houses, farms, lamps and signs, and each point's buildings, gate and sign.
// All of it is static and merged into a few meshes per 50 m cell (StaticMeshBuilder); none of it
// collides, so the truck and the traffic drive on the flat ground collider as before.
namespace WorldLand {

GameObject* Build(const WorldLayout& layout, const SceneryLayout& scenery);

}  // namespace WorldLand
