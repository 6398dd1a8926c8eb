/*
 * Turns each stock access into one key of the key-value store, made from the building and the
 * resource type. GetResource, SetResource and Add test the type against the enumeration first,
 * while the private Get and Set rely on their callers for that. Increase and Decrease share Add,
 * which reads the stock, applies a signed change, limits the result and writes it back.
 */
#include "save/ResourcesData.h"

#include <limits>

#include "core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {
bool IsMember(ResourceType type) {
    // An enum variable can hold a number that names no member, for example after a cast, so the
    // value is looked up in the list.
    for (const auto& m : EnumMembers<ResourceType>::list)
        if (m.value == type) return true;
    return false;
}
}  // namespace

std::string ResourcesData::StoreKey(ResourceType resourceType) const {
    return "gm_point_" + key_ + "_resources_" + EnumLowerName(resourceType);
}

int ResourcesData::Get(ResourceType type) const {
    return KeyValueStore::Current().GetInt(StoreKey(type), 0);
}

void ResourcesData::Set(ResourceType type, int value) {
    KeyValueStore::Current().SetInt(StoreKey(type), value);
}

int ResourcesData::GetResource(ResourceType resourceType) const {
    return IsMember(resourceType) ? Get(resourceType) : -1;
}

void ResourcesData::SetResource(ResourceType resourceType, int value) {
    if (IsMember(resourceType)) Set(resourceType, value);
}

void ResourcesData::Increase(ResourceType resourceType, int amount) {
    Add(resourceType, amount);
}

void ResourcesData::Decrease(ResourceType resourceType, int amount) {
    // Widened before the sign is flipped, because negating the smallest int would overflow.
    Add(resourceType, -static_cast<long long>(amount));
}

void ResourcesData::Add(ResourceType type, long long delta) {
    if (!IsMember(type)) return;
    // Summed in 64 bits so that the range test sees the true result: 2147483600 + 100 gives
    // 2147483700, which is then stored as 2147483647.
    long long value = static_cast<long long>(Get(type)) + delta;
    constexpr long long kMax = std::numeric_limits<int>::max();
    constexpr long long kMin = std::numeric_limits<int>::min();
    if (value > kMax || value < kMin) {
        const long long clamped = value > kMax ? kMax : kMin;
        Tarnwick::Log::Warning("Stock " + StoreKey(type) + " would leave the 32-bit range (" +
                               std::to_string(value) + "); saturated at " + std::to_string(clamped));
        value = clamped;
    }
    Set(type, static_cast<int>(value));
}
