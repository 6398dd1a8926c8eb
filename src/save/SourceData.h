#pragma once
#include <string>

#include "save/ResourcesData.h"

// A producing building's progress: its stock and its two upgrade levels. A view over the store
// that holds only its key. Main thread only.
class SourceData {
public:
    explicit SourceData(std::string key) : key_(key), resources_(std::move(key)) {}

    const std::string& Key() const { return key_; }
    ResourcesData& Resources() { return resources_; }
    const ResourcesData& Resources() const { return resources_; }

    // Units produced per tick; "gm_point_" + key + "_upgrade_speed", default 1.
    int SpeedLevel() const;
    void SetSpeedLevel(int value);
    // Multiplies the catalog's defaultCapacity into the stock limit;
    // "gm_point_" + key + "_upgrade_capacity", default 1.
    int CapacityLevel() const;
    void SetCapacityLevel(int value);

    // CapacityLevel x the catalog's defaultCapacity, saturated to the 32-bit range.
    int Capacity() const;

    // One production step: the stock of the catalog's producedResource grows by SpeedLevel and
    // is then held to Capacity(), after which ResourceProduced is raised on GameEvents, also
    // when the stock did not change. A stock above the limit for another reason comes down to it.
    void Produce();

private:
    std::string key_;
    ResourcesData resources_;
};
