/*
 * Shows one source's stock, prices and upgrade levels and keeps them current while the popup is
 * open. Open replaces the single purchase item copy, UpdateUI writes the figures from the catalog
 * and the save, and only then is the popup shown. Purchases and upgrades go out to the trade and
 * upgrade rules; a completed upgrade comes back as an event that runs UpdateUI again. The source
 * key and the pointer to the copy are the state these steps share.
 */
#include "map/MapSourcePopup.h"

#include "core/Log.h"
#include "core/events/GameEvents.h"
#include "core/events/MapEvents.h"
#include "economy/GameData.h"
#include "map/ItemRow.h"
#include "map/MapManager.h"
#include "map/MapText.h"
#include "map/ResourceItems.h"
#include "map/SourceUpgrade.h"
#include "map/TradeAction.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Label.h"
#include "save/PlayerData.h"

void MapSourcePopup::Open(const std::string& key) {
    _key = key;
    InterfaceElement::Open(key);
}

void MapSourcePopup::Open() {
    const SourceGameData& source = GameData::sources[_key];
    if (_headerText) _headerText->SetText(MapText::Header(_key));

    // An Open without a Close in between replaces the copy instead of adding a second one.
    if (_purchaseItem) ItemRow::Remove(_purchaseItem->gameObject());
    // Null until a template is found, so that after a failed lookup UpdateUI skips the item's
    // labels but still fills the upgrade rows.
    _purchaseItem = nullptr;
    const std::string itemKey = EnumLowerName(source.producedResource);
    auto it = MapManager::purchaseItems.find(itemKey);
    if (it != MapManager::purchaseItems.end() && it->second)
        _purchaseItem = ResourcePurchaseItem::Copy(*it->second, _purchaseContent);
    else
        Tarnwick::Log::Error("No purchase item template for \"" + itemKey + "\"");
    ItemRow::Arrange(_purchaseContent);

    UpdateUI();
    InterfaceElement::Open();
    MapEvents::current->SourcePopupOpen(_key);
}

void MapSourcePopup::Close() {
    InterfaceElement::Close();
    if (_purchaseItem) ItemRow::Remove(_purchaseItem->gameObject());
    // UpdateUI tests this pointer before writing; left set, it would lead to the labels of a
    // removed copy.
    _purchaseItem = nullptr;
    MapEvents::current->SourcePopupClose();
}

void MapSourcePopup::OnEnable() {
    MapEvents::current->OnResourcePurchaseBegin.Subscribe(this, &MapSourcePopup::Purchase);
    // UpdateUI is not told which source produced, so it reads everything for _key again.
    GameEvents::current->OnResourceProduced.Subscribe(this, &MapSourcePopup::UpdateUI);
    MapEvents::current->OnSourceUpgradeComplete.Subscribe(this, &MapSourcePopup::UpdateUI);
}

void MapSourcePopup::OnDisable() {
    MapEvents::current->OnResourcePurchaseBegin.Unsubscribe(this, &MapSourcePopup::Purchase);
    GameEvents::current->OnResourceProduced.Unsubscribe(this, &MapSourcePopup::UpdateUI);
    MapEvents::current->OnSourceUpgradeComplete.Unsubscribe(this, &MapSourcePopup::UpdateUI);
}

void MapSourcePopup::UpdateUI() {
    const SourceGameData& catalog = GameData::sources[_key];
    SourceData& source = PlayerData::sources[_key];
    if (_purchaseItem) {
        if (_purchaseItem->amountText)
            _purchaseItem->amountText->SetText(
                MapText::SpriteAmount(source.Resources().GetResource(catalog.producedResource)));
        if (_purchaseItem->priceText)
            _purchaseItem->priceText->SetText(
                MapText::SpriteAmount(GameData::resources[catalog.producedResource].purchasePrice.amount));
    }
    const int speed = source.SpeedLevel();
    const int capacity = source.CapacityLevel();
    if (_speedLevelText) _speedLevelText->SetText(MapText::SpeedLevel(speed));
    if (_speedPriceText) _speedPriceText->SetText(MapText::UpgradePrice(speed));
    // This label shows the capacity itself, while its upgrade price follows from the capacity
    // level.
    if (_capacityLevelText) _capacityLevelText->SetText(MapText::SpriteAmount(source.Capacity()));
    if (_capacityPriceText) _capacityPriceText->SetText(MapText::UpgradePrice(capacity));
}

void MapSourcePopup::UpgradeSpeed() {
    // Nothing is redrawn here: success raises SourceUpgradeComplete, which reaches UpdateUI, and a
    // refused upgrade changes no level.
    SourceUpgrade::Upgrade(_key, SourceUpgrade::Row::Speed);
}

void MapSourcePopup::UpgradeCapacity() {
    SourceUpgrade::Upgrade(_key, SourceUpgrade::Row::Capacity);
}

void MapSourcePopup::Purchase(ResourceType resourceType) {
    TradeAction::Apply(LocationAction::Purchase, resourceType, _key);
}

void MapSourcePopup::Drive() {
    MapEvents::current->ClickDrive(_key);
}
