#pragma once
#include <string>
#include <vector>

class Scene;

// The garage: the floor and light, a display model of every truck and trailer key, the roster,
// the orbit camera and the screen.
void BuildGarageScene(Scene& scene);
// The trailer keys any truck of the catalog can pull, in catalog order ("none" first).
std::vector<std::string> GarageTrailerKeys();
// The name of a display model: not the key itself, which names the item button, so a script's
// "tap mimas" never finds a model.
std::string GarageModelName(const std::string& key);
// How far behind a truck (along world z) its trailer model stands.
float GarageTrailerOffset(const std::string& vehicleKey);
