#include "location/ImportController.h"

#include <algorithm>

#include "core/Log.h"
#include "economy/GameData.h"
#include "location/CargoObject.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "save/PlayerData.h"

void ImportController::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* unit = other->gameObject();
    if (!unit->CompareTag(CargoObject::kTag)) return;
    std::erase_if(_ignoreList, [](const Ref<GameObject>& taken) { return !taken; });
    if (std::any_of(_ignoreList.begin(), _ignoreList.end(),
                    [unit](const Ref<GameObject>& taken) { return taken.get() == unit; }))
        return;
    // Listed before anything else, so a second collider of the same unit (or the unit coming back
    // before its destruction takes effect) is not taken twice.
    _ignoreList.emplace_back(unit);
    // The unit's own type counts, not the pending resource.
    const auto type = CargoObject::TypeOf(unit->name());
    if (!type) {
        Tarnwick::Log::Error("A cargo object named \"" + unit->name() +
                             "\" is no resource; nothing credited");
    } else {
        switch (PlayerData::point.Action()) {
            case LocationAction::Import:
                Import(*type);
                break;
            case LocationAction::Sell:
                Sell(*type);
                break;
            case LocationAction::Purchase:
            case LocationAction::Export:
                break;  // bought or crafted units dropped here are lost
        }
    }
    GameObject::Destroy(unit);
}

void ImportController::Import(ResourceType resourceType) {
    const std::string location = PlayerData::point.Location();
    FactoryData* factory = PlayerData::factories.Find(location);
    if (!factory) {
        Tarnwick::Log::Error("There is no factory \"" + location + "\" to take " + EnumName(resourceType));
        return;
    }
    ResourcesData& stock = factory->Resources();
    stock.SetResource(resourceType, stock.GetResource(resourceType) + 1);
}

void ImportController::Sell(ResourceType resourceType) {
    const ResourceGameData* resource = GameData::resources.Find(resourceType);
    if (!resource) {
        Tarnwick::Log::Error("The catalog has no price for " + EnumName(resourceType));
        return;
    }
    // A sale by hand pays in the price's own currency (automatic unloading always pays coins).
    PlayerData::general.IncreaseMoney(resource->sellPrice.currency, resource->sellPrice.amount);
}
