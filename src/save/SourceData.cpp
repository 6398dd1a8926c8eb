/*
 * Turns a producer's two stored levels into stock. Each production step reads the speed level as
 * its gain and the capacity level, multiplied by the catalog's default, as its ceiling. No level
 * is cached here, so a change counts from the next step on.
 */
#include "save/SourceData.h"

#include <algorithm>
#include <limits>

#include "core/events/GameEvents.h"
#include "economy/GameData.h"
#include "platform/store/KeyValueStore.h"

namespace {
int Clamp32(long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

int SourceData::SpeedLevel() const {
    return KeyValueStore::Current().GetInt("gm_point_" + key_ + "_upgrade_speed", 1);
}
void SourceData::SetSpeedLevel(int value) {
    KeyValueStore::Current().SetInt("gm_point_" + key_ + "_upgrade_speed", value);
}
int SourceData::CapacityLevel() const {
    return KeyValueStore::Current().GetInt("gm_point_" + key_ + "_upgrade_capacity", 1);
}
void SourceData::SetCapacityLevel(int value) {
    KeyValueStore::Current().SetInt("gm_point_" + key_ + "_upgrade_capacity", value);
}

int SourceData::Capacity() const {
    return Clamp32(static_cast<long long>(CapacityLevel()) * GameData::sources[key_].defaultCapacity);
}

void SourceData::Produce() {
    const ResourceType produced = GameData::sources[key_].producedResource;
    // In 64 bits, so that no stored level can make the sum wrap before the limit applies.
    const long long limit = Capacity();
    long long stock = static_cast<long long>(resources_.GetResource(produced)) + SpeedLevel();
    // With a limit of 100, a stock of 98 and speed 5 make 103, which is cut to 100.
    if (stock > limit) stock = limit;
    // The limit already bounds the top; the clamp matters below, where negative levels could take
    // the sum under the 32-bit minimum.
    resources_.SetResource(produced, Clamp32(stock));
    if (GameEvents::current) GameEvents::current->ResourceProduced();
}
