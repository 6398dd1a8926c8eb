/*
 * Writes the catalog prices onto the authored sell items and trades under the fixed market key.
 * Nothing is copied here, so closing has nothing to remove and Open can simply write the prices
 * again.
 */
#include "map/MapMarketPopup.h"

#include "core/events/MapEvents.h"
#include "economy/GameData.h"
#include "map/MapText.h"
#include "map/ResourceItems.h"
#include "map/TradeAction.h"
#include "platform/ui/Label.h"

void MapMarketPopup::Open() {
    if (_headerText) _headerText->SetText("MARKET");
    for (ResourceSellItem* item : _sellItems) {
        if (!item) continue;
        auto type = item->ParsedType();
        // Null here means a resource without a catalog entry; such an item, like one whose name
        // does not parse, keeps its authored price text.
        const ResourceGameData* resource = type ? GameData::resources.Find(*type) : nullptr;
        if (resource && item->priceText)
            item->priceText->SetText(MapText::SellPrice(resource->sellPrice.amount));
    }
    InterfaceElement::Open();
    MapEvents::current->MarketPopupOpen();
}

void MapMarketPopup::Close() {
    InterfaceElement::Close();
    MapEvents::current->MarketPopupClose();
}

void MapMarketPopup::OnEnable() {
    MapEvents::current->OnResourceSellBegin.Subscribe(this, &MapMarketPopup::Sell);
}

void MapMarketPopup::OnDisable() {
    MapEvents::current->OnResourceSellBegin.Unsubscribe(this, &MapMarketPopup::Sell);
}

void MapMarketPopup::Sell(ResourceType resourceType) {
    TradeAction::Apply(LocationAction::Sell, resourceType, kMarketKey);
}

void MapMarketPopup::Drive() {
    MapEvents::current->ClickDrive(kMarketKey);
}
