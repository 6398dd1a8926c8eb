#pragma once
#include "content/models/StaticMeshBuilder.h"
#include "content/world/SceneryLayout.h"

class GameObject;

// The low-poly shapes of the land's items (four kinds of tree, bushes, rocks, fences, lamps,
// houses, barns, silos) and the road signs, added straight into a StaticMeshBuilder: no object
// per piece. Each item stands on the ground at its position, turned by its heading.
namespace SceneryModels {

// How far from the camera each kind is drawn (MeshRenderer::drawDistance): llvmpipe shades
// vertices on one thread, so the land's thousands of small pieces must end well before the
// horizon; the ground, the roads and the places are drawn at any distance.
inline constexpr float kSmallDistance = 100.0f;     // bushes, rocks, fences
inline constexpr float kLampDistance = 200.0f;
inline constexpr float kSignDistance = 200.0f;
inline constexpr float kTreeDistance = 200.0f;
inline constexpr float kBuildingDistance = 400.0f;  // houses, barns, silos
float DrawDistance(SceneryItem::Kind kind);

void Add(StaticMeshBuilder& builder, const SceneryItem& item);
// A junction's sign: two posts and a green board with one line of block capitals per entry,
// read by a driver heading along the sign's heading; the letters are flat plates on the board.
void Sign(StaticMeshBuilder& builder, const ScenerySign& sign);

}  // namespace SceneryModels
