/*
 * Shows what a factory still needs before it can be built, and passes the player's build, import
 * and drive requests on. _key names the factory for every method, and _importItems holds the item
 * copies made for the current opening. Open fills the row from the factory's building resources,
 * ShowAmounts writes stock against need, and Close takes the copies away again.
 */
#include "map/MapBuildingPopup.h"

#include "core/Log.h"
#include "core/events/MapEvents.h"
#include "economy/GameData.h"
#include "map/ItemRow.h"
#include "map/MapManager.h"
#include "map/MapText.h"
#include "map/ResourceItems.h"
#include "map/TradeAction.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Label.h"
#include "save/PlayerData.h"

void MapBuildingPopup::Open(const std::string& key) {
    // Stored first, because the Open without arguments takes its factory from _key.
    _key = key;
    InterfaceElement::Open(key);
}

void MapBuildingPopup::Open() {
    if (_headerText) _headerText->SetText(MapText::Header(_key));
    // Clears what an earlier opening left, so opening twice in a row does not double the items.
    RemoveCopies();
    for (const RequiredResource& need : GameData::factories[_key].buildingResources) {
        auto it = MapManager::importItems.find(EnumLowerName(need.type));
        if (it == MapManager::importItems.end() || !it->second) {
            Tarnwick::Log::Error("No import item template for \"" + EnumLowerName(need.type) + "\"");
            // Only this resource is left out; the others still get their items.
            continue;
        }
        if (ResourceImportItem* copy = ResourceImportItem::Copy(*it->second, _buildingContent))
            _importItems.push_back(copy);
    }
    ShowAmounts();
    ItemRow::Arrange(_buildingContent);
    InterfaceElement::Open();
    MapEvents::current->BuildingPopupOpen(_key);
    // A listener of the open may have changed the stock (the tutorial tops it up): show it as it
    // stands now, not as it stood a moment before.
    if (isOpen()) ShowAmounts();
}

void MapBuildingPopup::ShowAmounts() {
    FactoryData& factory = PlayerData::factories[_key];
    for (ResourceImportItem* item : _importItems) {
        const std::optional<ResourceType> type = item->ParsedType();
        if (!item->amountText || !type) continue;
        // Stays 0 if the factory does not ask for this type; if a type is listed twice, the later
        // amount is shown.
        int required = 0;
        for (const RequiredResource& need : GameData::factories[_key].buildingResources)
            if (need.type == *type) required = need.amount;
        item->amountText->SetText(MapText::SpriteAmountOf(factory.Resources().GetResource(*type), required));
    }
}

void MapBuildingPopup::Close() {
    InterfaceElement::Close();
    RemoveCopies();
    MapEvents::current->BuildingPopupClose();
}

void MapBuildingPopup::RemoveCopies() {
    // ItemRow::Remove hides each copy at once, so a refill in the same frame is arranged without
    // the old ones.
    for (ResourceImportItem* item : _importItems) ItemRow::Remove(item->gameObject());
    _importItems.clear();
}

void MapBuildingPopup::OnEnable() {
    MapEvents::current->OnResourceImportBegin.Subscribe(this, &MapBuildingPopup::Import);
    MapEvents::current->OnFactoryBuildingComplete.Subscribe(this, &MapBuildingPopup::Close);
}

void MapBuildingPopup::OnDisable() {
    MapEvents::current->OnResourceImportBegin.Unsubscribe(this, &MapBuildingPopup::Import);
    MapEvents::current->OnFactoryBuildingComplete.Unsubscribe(this, &MapBuildingPopup::Close);
}

// Does not close the popup itself; that is left to OnFactoryBuildingComplete, which calls Close.
void MapBuildingPopup::Build() {
    PlayerData::factories[_key].Build();
}

// The event brings only the resource type; the factory is the one the popup was opened for.
void MapBuildingPopup::Import(ResourceType resourceType) {
    TradeAction::Apply(LocationAction::Import, resourceType, _key);
}

void MapBuildingPopup::Drive() {
    MapEvents::current->ClickDrive(_key);
}
