#pragma once
#include <string>

#include "core/GameTypes.h"

// The stock of one building (source or factory): one int per resource type under
// "gm_point_" + key + "_resources_" + the type's lower-case name, default 0. A view over the
// store that holds only its key. No operation clamps at zero: callers check the stock before they
// take from it. Main thread only.
class ResourcesData {
public:
    explicit ResourcesData(std::string key) : key_(std::move(key)) {}

    const std::string& Key() const { return key_; }

    int Coal() const { return Get(ResourceType::Coal); }
    void SetCoal(int value) { Set(ResourceType::Coal, value); }
    int Iron() const { return Get(ResourceType::Iron); }
    void SetIron(int value) { Set(ResourceType::Iron, value); }
    int Logs() const { return Get(ResourceType::Logs); }
    void SetLogs(int value) { Set(ResourceType::Logs, value); }
    int Ore() const { return Get(ResourceType::Ore); }
    void SetOre(int value) { Set(ResourceType::Ore, value); }
    int Planks() const { return Get(ResourceType::Planks); }
    void SetPlanks(int value) { Set(ResourceType::Planks, value); }

    // -1 for a value outside the enumeration.
    int GetResource(ResourceType resourceType) const;
    // A value outside the enumeration is ignored.
    void SetResource(ResourceType resourceType, int value);
    // Stock plus or minus an amount. A result beyond the 32-bit range is a fault that would wrap
    // the stock's sign: it saturates and logs a warning.
    void Increase(ResourceType resourceType, int amount);
    void Decrease(ResourceType resourceType, int amount);

    // The store key of one type's stock ("gm_point_forest_resources_logs").
    std::string StoreKey(ResourceType resourceType) const;

private:
    int Get(ResourceType type) const;
    void Set(ResourceType type, int value);
    void Add(ResourceType type, long long delta);

    std::string key_;
};
