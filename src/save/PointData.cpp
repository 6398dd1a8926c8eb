/*
 * Stores the pending action and resource as enumeration names, and takes the location from the
 * general view so that the position is stored only once.
 */
#include "save/PointData.h"

#include "save/GeneralData.h"
#include "save/SaveStore.h"

std::string PointData::Location() const {
    // A temporary will do, since the view holds no state.
    return GeneralData{}.CurrentPosition();
}

LocationAction PointData::Action() const {
    return SaveStore::GetEnum(kActionKey, LocationAction::Purchase);
}
void PointData::SetAction(LocationAction value) {
    SaveStore::SetEnum(kActionKey, value);
}

ResourceType PointData::Resource() const {
    return SaveStore::GetEnum(kResourceKey, ResourceType::Logs);
}
void PointData::SetResource(ResourceType value) {
    SaveStore::SetEnum(kResourceKey, value);
}
