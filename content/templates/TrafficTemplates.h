#pragma once
#include <string>
#include <vector>

// The traffic cars ("App/Prefabs/Traffic/" + model) and their five paints
// ("App/Materials/Traffic/traffic_color_01" to "_05"). A car's origin is on the ground under its
// body, +z forward; its box collider on the root covers the whole car (the traffic reads its
// footprint from it); it is a kinematic body the traffic moves along its lane.
namespace TrafficTemplates {

void RegisterAll();
// Every car template's path, the pool the World's traffic draws from.
std::vector<std::string> Pool();

}  // namespace TrafficTemplates
