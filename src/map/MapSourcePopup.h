#pragma once
#include <string>

#include "core/GameTypes.h"
#include "core/ui/InterfaceElement.h"

class GameObject;
class Label;
class ResourcePurchaseItem;

// A source's popup: its title, a copy of the purchase item of its resource with stock and price,
// and the production speed and capacity upgrades. It listens only while open: to the purchase
// item's click (the trade rule with this source's key), to production ticks and to completed
// upgrades (both redraw it).
class MapSourcePopup : public Tarnwick::UI::InterfaceElement {
public:
    // Authored.
    Label* _headerText = nullptr;
    GameObject* _purchaseContent = nullptr;
    Label* _speedLevelText = nullptr;
    Label* _speedPriceText = nullptr;
    Label* _capacityLevelText = nullptr;
    Label* _capacityPriceText = nullptr;

    // Stores the source's key, then opens.
    void Open(const std::string& key) override;
    // Fills the popup, shows it, raises SourcePopupOpen.
    void Open() override;
    // Hides it, removes the purchase item copy, raises SourcePopupClose.
    void Close() override;

    void UpgradeSpeed();
    void UpgradeCapacity();
    // Asks to drive to this source, also when the truck already stands there.
    void Drive();

    const std::string& key() const { return _key; }
    ResourcePurchaseItem* purchaseItem() const { return _purchaseItem; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Purchase(ResourceType resourceType);
    void UpdateUI();

    std::string _key;
    ResourcePurchaseItem* _purchaseItem = nullptr;
};
