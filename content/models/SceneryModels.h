#pragma once
#include "content/models/StaticMeshBuilder.h"
#include "content/world/SceneryLayout.h"

class GameObject;

// The low-poly shapes of the land's items (four kinds of tree, bushes, rocks, fences, lamps,
// houses, barns, silos) and the road signs, added straight into a StaticMeshBuilder: no object
// per piece. Each item stands on the ground at its position, turned by its heading.
namespace SceneryModels {

void Add(StaticMeshBuilder& builder, const SceneryItem& item);
// A junction's sign: two posts and a green board with one line of block capitals per entry,
// read by a driver heading along the sign's heading. Built as objects under `parent`; absorb
// them into a builder afterwards.
void Sign(GameObject* parent, const ScenerySign& sign);

}  // namespace SceneryModels
