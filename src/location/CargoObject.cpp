/*
 * Turns type names into cargo units and back: Spawn checks and instantiates the template, then
 * strips the copy's name so that TypeOf, which matches exactly, can classify the unit later.
 */
#include "location/CargoObject.h"

#include "core/Log.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"

namespace CargoObject {

std::string TemplatePath(std::string_view name) {
    return std::string(kTemplateFolder) + std::string(name);
}

std::string TemplateName(std::string_view copyName) {
    std::string name(copyName);
    // Each pass erases one seven-character marker, so a copy of a copy, "Logs(Clone)(Clone)", also
    // ends as "Logs".
    for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
    return std::string(GameTypesDetail::Trim(name));
}

std::optional<ResourceType> TypeOf(std::string_view objectName) {
    return ParseEnum<ResourceType>(objectName, /*ignoreCase=*/false);
}

GameObject* Spawn(std::string_view name, const Transform* pose, GameObject* parent) {
    const std::string path = TemplatePath(name);
    if (!Resources::HasTemplate(path)) {
        Tarnwick::Log::Error("No cargo template \"" + path + "\"");
        return nullptr;
    }
    // A null pose is allowed and means position zero with no rotation.
    GameObject* unit = pose ? Resources::Instantiate(path, pose->position(), pose->rotation(), parent)
                            : Resources::Instantiate(path, Vector3(0.0f), math::Identity(), parent);
    if (unit) unit->SetName(TemplateName(unit->name()));
    return unit;
}

}  // namespace CargoObject
