/*
 * Connects item clicks to map events and makes typed copies of the templates. A click travels from
 * the item's method through ParsedType to a Begin event, where the open popup picks it up.
 */
#include "map/ResourceItems.h"

#include "core/events/MapEvents.h"
#include "platform/runtime/GameObject.h"

void ResourcePurchaseItem::Purchase() {
    if (auto type = ParsedType()) MapEvents::current->ResourcePurchaseBegin(*type);
}

void ResourceImportItem::Import() {
    if (auto type = ParsedType()) MapEvents::current->ResourceImportBegin(*type);
}

void ResourceExportItem::Export() {
    if (auto type = ParsedType()) MapEvents::current->ResourceExportBegin(*type);
}

void ResourceSellItem::Sell() {
    if (auto type = ParsedType()) MapEvents::current->ResourceSellBegin(*type);
}

ResourcePurchaseItem* ResourcePurchaseItem::Copy(const ResourcePurchaseItem& item, GameObject* parent) {
    // CopyObject names the object but does not write the component's own name field, which
    // ParsedType reads; that has to come with the template.
    GameObject* o = CopyObject(item, parent);
    return o ? o->GetComponent<ResourcePurchaseItem>() : nullptr;
}

ResourceImportItem* ResourceImportItem::Copy(const ResourceImportItem& item, GameObject* parent) {
    GameObject* o = CopyObject(item, parent);
    // CopyObject has already logged a missing template, so null is passed on silently.
    return o ? o->GetComponent<ResourceImportItem>() : nullptr;
}

ResourceExportItem* ResourceExportItem::Copy(const ResourceExportItem& item, GameObject* parent) {
    GameObject* o = CopyObject(item, parent);
    return o ? o->GetComponent<ResourceExportItem>() : nullptr;
}
