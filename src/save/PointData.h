#pragma once
#include <string>
#include <string_view>

#include "core/GameTypes.h"

// The pending loading-bay visit: where, what to do and with which resource. Written when a
// location is loaded, read by the bay. A view over the store; main thread only.
class PointData {
public:
    // The store keys of the pending action and resource.
    static constexpr std::string_view kActionKey = "gm_point_local_action";
    static constexpr std::string_view kResourceKey = "gm_point_local_resource";

    // The same stored value as `CurrentPosition` of the general view.
    std::string Location() const;

    // Stored as the lower-case member name ("import"), read back ignoring case. A stored name
    // that does not parse logs an error and reads as the default (Purchase, Logs).
    LocationAction Action() const;
    void SetAction(LocationAction value);
    ResourceType Resource() const;
    void SetResource(ResourceType value);
};
