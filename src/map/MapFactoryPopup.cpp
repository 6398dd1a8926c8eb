/*
 * Fills a built factory's popup with item copies and passes its clicks on to the trade rule or the
 * drive request. Opening by key stores the key, and the plain Open then derives the row types from
 * the recipes, copies the matching templates out of MapManager's maps and writes the stock
 * amounts. The two lists of copies tie the steps together: Open fills them, ShowAmounts reads the
 * import list, and RemoveCopies empties both on reopening and on closing. MapManager must have
 * indexed its templates before the popup opens.
 */
#include "map/MapFactoryPopup.h"

#include <algorithm>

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

namespace {
// The linear search keeps the order of first occurrence: inputs A, B, A, C become A, B, C.
void AddOnce(std::vector<ResourceType>& list, ResourceType type) {
    if (std::find(list.begin(), list.end(), type) == list.end()) list.push_back(type);
}
}  // namespace

std::vector<ResourceType> MapFactoryPopup::ImportTypes(const std::string& factoryKey) {
    std::vector<ResourceType> out;
    for (const CraftReceipt& craft : GameData::factories[factoryKey].crafts)
        for (const RequiredResource& input : craft.import) AddOnce(out, input.type);
    return out;
}

std::vector<ResourceType> MapFactoryPopup::ExportTypes(const std::string& factoryKey) {
    std::vector<ResourceType> out;
    for (const CraftReceipt& craft : GameData::factories[factoryKey].crafts) AddOnce(out, craft.export_.type);
    return out;
}

void MapFactoryPopup::Open(const std::string& key) {
    // Stored first, because the plain Open reads it for the title, the rows and the stock.
    _key = key;
    InterfaceElement::Open(key);
}

void MapFactoryPopup::Open() {
    if (_headerText) _headerText->SetText(MapText::Header(_key));
    RemoveCopies();

    for (ResourceType type : ImportTypes(_key)) {
        auto it = MapManager::importItems.find(EnumLowerName(type));
        if (it == MapManager::importItems.end() || !it->second) {
            Tarnwick::Log::Error("No import item template for \"" + EnumLowerName(type) + "\"");
            continue;
        }
        // Copy can return null, and only real copies are kept, so ShowAmounts and RemoveCopies use
        // the entries untested.
        if (ResourceImportItem* copy = ResourceImportItem::Copy(*it->second, _importContent))
            _importItems.push_back(copy);
    }
    ShowAmounts();
    for (ResourceType type : ExportTypes(_key)) {
        auto it = MapManager::exportItems.find(EnumLowerName(type));
        if (it == MapManager::exportItems.end() || !it->second) {
            Tarnwick::Log::Error("No export item template for \"" + EnumLowerName(type) + "\"");
            continue;
        }
        if (ResourceExportItem* copy = ResourceExportItem::Copy(*it->second, _exportContent))
            _exportItems.push_back(copy);
    }
    ItemRow::Arrange(_importContent);
    ItemRow::Arrange(_exportContent);

    InterfaceElement::Open();
    // Raised once the popup is filled and shown; a listener may also close it, hence the isOpen
    // test below.
    MapEvents::current->FactoryPopupOpen(_key);
    // A listener of the open may have changed the stock (the tutorial tops it up): show it as it
    // stands now.
    if (isOpen()) ShowAmounts();
}

void MapFactoryPopup::ShowAmounts() {
    FactoryData& factory = PlayerData::factories[_key];
    for (ResourceImportItem* item : _importItems) {
        const std::optional<ResourceType> type = item->ParsedType();
        if (item->amountText && type) item->amountText->SetText(MapText::SpriteAmount(factory.Resources().GetResource(*type)));
    }
}

void MapFactoryPopup::Close() {
    InterfaceElement::Close();
    RemoveCopies();
    MapEvents::current->FactoryPopupClose();
}

void MapFactoryPopup::RemoveCopies() {
    for (ResourceImportItem* item : _importItems) ItemRow::Remove(item->gameObject());
    for (ResourceExportItem* item : _exportItems) ItemRow::Remove(item->gameObject());
    // The objects have been removed from the rows, so the pointers are dropped too and a second
    // call does nothing.
    _importItems.clear();
    _exportItems.clear();
}

void MapFactoryPopup::OnEnable() {
    MapEvents::current->OnResourceImportBegin.Subscribe(this, &MapFactoryPopup::Import);
    MapEvents::current->OnResourceExportBegin.Subscribe(this, &MapFactoryPopup::Export);
}

void MapFactoryPopup::OnDisable() {
    MapEvents::current->OnResourceImportBegin.Unsubscribe(this, &MapFactoryPopup::Import);
    MapEvents::current->OnResourceExportBegin.Unsubscribe(this, &MapFactoryPopup::Export);
}

// The click event carries only a type, so the popup adds its own key as the place of the trade.
void MapFactoryPopup::Import(ResourceType resourceType) {
    TradeAction::Apply(LocationAction::Import, resourceType, _key);
}

void MapFactoryPopup::Export(ResourceType resourceType) {
    TradeAction::Apply(LocationAction::Export, resourceType, _key);
}

void MapFactoryPopup::Drive() {
    // MapUI may close this popup while answering; Close leaves _key as it is.
    MapEvents::current->ClickDrive(_key);
}
