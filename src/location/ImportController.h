#pragma once
#include <vector>

#include "core/GameTypes.h"
#include "platform/runtime/Component.h"

class GameObject;

// The bay's drop zone for manual unloading: a cargo unit that falls in is credited by its own
// type (factory stock for an import, the sell price for a sale, nothing otherwise) and destroyed.
// A unit is taken once, however many of its colliders enter. Main thread only.
class ImportController : public Component {
public:
    void OnTriggerEnter(Collider* other) override;

private:
    void Import(ResourceType resourceType);
    void Sell(ResourceType resourceType);

    std::vector<const GameObject*> _ignoreList;
};
