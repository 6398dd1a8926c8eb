/*
 * Makes fresh item objects from a stored template path and reads an item's resource out of its
 * name.
 */
#include "map/ResourceItem.h"

#include "core/Log.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"

std::optional<ResourceType> ResourceItem::ParsedType() const {
    return ParseEnum<ResourceType>(name);
}

GameObject* ResourceItem::CopyObject(const ResourceItem& item, GameObject* parent) {
    GameObject* copy = Resources::Instantiate(item._templatePath, Vector3(0.0f), math::Identity(), parent);
    if (!copy) {
        Tarnwick::Log::Error("No template \"" + item._templatePath + "\" for the \"" + item.name + "\" item");
        return nullptr;
    }
    // Scripts and tests find a copy by the resource it stands for ("logs").
    copy->SetName(item.name);
    // Set explicitly, so the copy is active even when its template is stored inactive.
    copy->SetActive(true);
    return copy;
}
