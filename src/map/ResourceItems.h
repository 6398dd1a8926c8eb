#pragma once
// The four trade items. Each sits on the root of a small button; its click operation parses
// `name` and raises the item's `...Begin` event on MapEvents with the type. The item does not know
// its building: the popup that is open hears the event and applies the trade rule. The labels
// are written by the popup that shows the item, never by the item. A name that is not a resource
// raises nothing.
#include "map/ResourceItem.h"

class Label;

class ResourcePurchaseItem : public ResourceItem {
public:
    Label* amountText = nullptr;
    Label* priceText = nullptr;

    void Purchase();
    // A copy of `item` under `parent`, or null when the template is gone.
    static ResourcePurchaseItem* Copy(const ResourcePurchaseItem& item, GameObject* parent);
};

class ResourceImportItem : public ResourceItem {
public:
    Label* amountText = nullptr;

    void Import();
    static ResourceImportItem* Copy(const ResourceImportItem& item, GameObject* parent);
};

class ResourceExportItem : public ResourceItem {
public:
    void Export();
    static ResourceExportItem* Copy(const ResourceExportItem& item, GameObject* parent);
};

class ResourceSellItem : public ResourceItem {
public:
    Label* priceText = nullptr;

    void Sell();
};
