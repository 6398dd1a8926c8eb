#include "save/PointData.h"

#include "save/GeneralData.h"
#include "save/SaveStore.h"

namespace {
constexpr std::string_view kAction = "gm_point_local_action";
constexpr std::string_view kResource = "gm_point_local_resource";
}  // namespace

std::string PointData::Location() const {
    return GeneralData{}.CurrentPosition();
}

LocationAction PointData::Action() const {
    return SaveStore::GetEnum(kAction, LocationAction::Purchase);
}
void PointData::SetAction(LocationAction value) {
    SaveStore::SetEnum(kAction, value);
}

ResourceType PointData::Resource() const {
    return SaveStore::GetEnum(kResource, ResourceType::Logs);
}
void PointData::SetResource(ResourceType value) {
    SaveStore::SetEnum(kResource, value);
}
