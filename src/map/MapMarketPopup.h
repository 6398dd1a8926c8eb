#pragma once
#include <vector>

#include "core/GameTypes.h"
#include "core/ui/InterfaceElement.h"

class Label;
class ResourceSellItem;

// The market's popup: its own sell items (fixed children, one per sellable resource) with the
// sale price of each. While open it applies the trade rule with the key "market" to sell clicks.
class MapMarketPopup : public Tarnwick::UI::InterfaceElement {
public:
    static constexpr const char* kMarketKey = "market";

    // Authored.
    Label* _headerText = nullptr;
    std::vector<ResourceSellItem*> _sellItems;

    using InterfaceElement::Open;
    void Open() override;
    // Hides it and raises MarketPopupClose; the authored items stay.
    void Close() override;
    void Drive();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Sell(ResourceType resourceType);
};
