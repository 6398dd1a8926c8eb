#pragma once
#include <optional>
#include <string>

#include "core/GameTypes.h"
#include "platform/runtime/Component.h"

class GameObject;

// The common part of the four clickable trade items: the resource they stand for and the object
// template they were made from, so a popup can place a fresh copy of an item template.
// Main thread only.
class ResourceItem : public Component {
public:
    // The resource as a lower-case ResourceType name ("logs"); the key of the template maps.
    std::string name;
    // The resource path the item's object was made from; copies are made from it again.
    std::string _templatePath;

    // `name` as a ResourceType, ignoring letter case; empty for a name that is no resource.
    std::optional<ResourceType> ParsedType() const;

protected:
    // Copies `item`'s object from its template under `parent`, named after the item's `name`
    // and active; null (logged) when the template is gone.
    static GameObject* CopyObject(const ResourceItem& item, GameObject* parent);
};
