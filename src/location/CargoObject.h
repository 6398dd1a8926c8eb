#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/GameTypes.h"

class GameObject;
class Transform;

// The cargo-object contract shared by everything that makes, counts or classifies cargo: a copy
// of "App/Prefabs/Resources/" + the type name, tagged "Cargo", named exactly after its type.
namespace CargoObject {

inline constexpr const char* kTag = "Cargo";
inline constexpr const char* kTemplateFolder = "App/Prefabs/Resources/";

// "App/Prefabs/Resources/Logs".
std::string TemplatePath(std::string_view name);
// A copy's name without the engine's "(Clone)" decoration, blanks trimmed: "Logs(Clone)" -> "Logs".
std::string TemplateName(std::string_view copyName);
// The type an object's name stands for (exact, case-sensitive), or nullopt.
std::optional<ResourceType> TypeOf(std::string_view objectName);
// Makes one unit of the template `name` (a resource type name) at a world pose, under `parent`,
// named after the template. Null (with an error logged) when there is no such template.
GameObject* Spawn(std::string_view name, const Transform* pose, GameObject* parent = nullptr);

}  // namespace CargoObject
