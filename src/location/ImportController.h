#pragma once
#include <vector>

#include "core/GameTypes.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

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

    // Every unit this zone has taken. References, not addresses: a destroyed unit's memory may
    // come back as the next unit, which must not be mistaken for one already taken. Dead entries
    // are dropped as units come in.
    std::vector<Ref<GameObject>> _ignoreList;
};
