#pragma once
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/runtime/Math.h"

class GameObject;

// Capital letters built from small boxes (a 5 x 7 grid per letter), for signs in the 3D world.
// Each run of lit cells in a row is one static box, so a word costs a few dozen static meshes
// that the renderer bakes with the rest of the scenery.
namespace BlockLetters {

// The width of `text` in metres at `cell` metres per grid cell.
float Width(const std::string& text, float cell);
// Builds `text` (A-Z, blanks and the arrows '<', '>', '^'; anything else is drawn as a blank) centred on `centre` in the
// parent's frame, standing out toward the parent's -z: a reader on that side looking along +z
// reads it left to right.
void Build(GameObject* parent, const std::string& text, const Vector3& centre, float cell,
           const MaterialPtr& material);

// The boxes Build makes (centre and size in the parent's frame), for callers that merge them
// into their own meshes.
struct Run {
    Vector3 centre;
    Vector3 size;
};
std::vector<Run> Runs(const std::string& text, const Vector3& centre, float cell);

}  // namespace BlockLetters
