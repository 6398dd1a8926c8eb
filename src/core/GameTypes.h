#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// The enumerations shared by every subsystem. Their values are part of the save format and their
// member names are used as text in keys, resource paths and object names ("App/Prefabs/Resources/"
// + "Logs"), so neither may change.

enum class Currency : std::int32_t { Coins = 0, Skips = 1 };

enum class ResourceType : std::int32_t { Coal = 0, Iron = 1, Logs = 2, Ore = 3, Planks = 4 };

// Bit flags: a vehicle lists every trailer body and format it can pull.
enum class TrailerType : std::int32_t { None = 1, Platform = 2, Timber = 4, Boards = 8, Dump = 16 };

enum class TrailerFormat : std::int32_t {
    None = 1,
    HitchSingle = 2,
    HitchDouble = 4,
    ShortSingle = 8,
    ShortDouble = 16,
    LongSingle = 32,
    LongShort = 64,
    ShortTriple = 128,
};

enum class UpgradeType : std::int32_t { Power = 0, Handling = 1, Brakes = 2, Fuel = 3 };

enum class LocationAction : std::int32_t { Purchase = 0, Import = 1, Export = 2, Sell = 3 };

enum class ActionFailureReason : std::int32_t {
    NotEnoughMoney = 0,
    NotEnoughResources = 1,
    ItemAlreadyUnlocked = 2,
    Other = 3,
};

enum class RewardType : std::int32_t {
    None = 0,
    Coins = 1,
    Skips = 2,
    FreeLoading = 3,
    UnloadX2 = 4,
    LoadX2 = 5,
    SellX2 = 6,
    SellExcess = 7,
    Teleport = 8,
};

// The members of each enumeration in ascending value order, with their names.
template <class E>
struct EnumMembers;

template <class E>
struct EnumMember {
    E value;
    std::string_view name;
};

#define HR_ENUM_MEMBERS(E, FLAGS, ...)                                            \
    template <>                                                                   \
    struct EnumMembers<E> {                                                       \
        static constexpr bool isFlags = FLAGS;                                    \
        static constexpr auto list = std::to_array<EnumMember<E>>({__VA_ARGS__}); \
    };

HR_ENUM_MEMBERS(Currency, false, {Currency::Coins, "Coins"}, {Currency::Skips, "Skips"})
HR_ENUM_MEMBERS(ResourceType, false, {ResourceType::Coal, "Coal"}, {ResourceType::Iron, "Iron"},
                {ResourceType::Logs, "Logs"}, {ResourceType::Ore, "Ore"}, {ResourceType::Planks, "Planks"})
HR_ENUM_MEMBERS(TrailerType, true, {TrailerType::None, "None"}, {TrailerType::Platform, "Platform"},
                {TrailerType::Timber, "Timber"}, {TrailerType::Boards, "Boards"}, {TrailerType::Dump, "Dump"})
HR_ENUM_MEMBERS(TrailerFormat, true, {TrailerFormat::None, "None"},
                {TrailerFormat::HitchSingle, "HitchSingle"}, {TrailerFormat::HitchDouble, "HitchDouble"},
                {TrailerFormat::ShortSingle, "ShortSingle"}, {TrailerFormat::ShortDouble, "ShortDouble"},
                {TrailerFormat::LongSingle, "LongSingle"}, {TrailerFormat::LongShort, "LongShort"},
                {TrailerFormat::ShortTriple, "ShortTriple"})
HR_ENUM_MEMBERS(UpgradeType, false, {UpgradeType::Power, "Power"}, {UpgradeType::Handling, "Handling"},
                {UpgradeType::Brakes, "Brakes"}, {UpgradeType::Fuel, "Fuel"})
HR_ENUM_MEMBERS(LocationAction, false, {LocationAction::Purchase, "Purchase"},
                {LocationAction::Import, "Import"}, {LocationAction::Export, "Export"},
                {LocationAction::Sell, "Sell"})
HR_ENUM_MEMBERS(ActionFailureReason, false, {ActionFailureReason::NotEnoughMoney, "NotEnoughMoney"},
                {ActionFailureReason::NotEnoughResources, "NotEnoughResources"},
                {ActionFailureReason::ItemAlreadyUnlocked, "ItemAlreadyUnlocked"},
                {ActionFailureReason::Other, "Other"})
HR_ENUM_MEMBERS(RewardType, false, {RewardType::None, "None"}, {RewardType::Coins, "Coins"},
                {RewardType::Skips, "Skips"}, {RewardType::FreeLoading, "FreeLoading"},
                {RewardType::UnloadX2, "UnloadX2"}, {RewardType::LoadX2, "LoadX2"},
                {RewardType::SellX2, "SellX2"}, {RewardType::SellExcess, "SellExcess"},
                {RewardType::Teleport, "Teleport"})

#undef HR_ENUM_MEMBERS

template <class E>
concept GameEnum = std::is_enum_v<E> && requires {
    EnumMembers<E>::list;
};

template <class E>
concept FlagEnum = GameEnum<E> && EnumMembers<E>::isFlags;

namespace GameTypesDetail {
std::string ToLower(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string_view Trim(std::string_view text);
}  // namespace GameTypesDetail

// The member's name ("Logs"). A flag combination that is not a member itself lists its set
// members, lowest first, joined by ", " ("Timber, Dump"); a value that no members make up is
// written as its decimal number.
template <GameEnum E>
std::string EnumName(E value) {
    for (const auto& m : EnumMembers<E>::list)
        if (m.value == value) return std::string(m.name);
    const auto raw = static_cast<std::underlying_type_t<E>>(value);
    if constexpr (EnumMembers<E>::isFlags) {
        std::string out;
        std::underlying_type_t<E> covered = 0;
        for (const auto& m : EnumMembers<E>::list) {
            const auto bit = static_cast<std::underlying_type_t<E>>(m.value);
            if ((raw & bit) == bit) {
                if (!out.empty()) out += ", ";
                out += m.name;
                covered |= bit;
            }
        }
        if (covered == raw && !out.empty()) return out;
    }
    return std::to_string(raw);
}

// The name in lower case ("logs"), the form the save store and the item keys use.
template <GameEnum E>
std::string EnumLowerName(E value) {
    return GameTypesDetail::ToLower(EnumName(value));
}

// A member by its name, ignoring letter case ("LOGS" -> Logs); for the flag enumerations also a
// comma-separated list of names ("timber, dump"). Numbers and unknown names do not parse.
template <GameEnum E>
std::optional<E> ParseEnum(std::string_view name, bool ignoreCase = true) {
    auto one = [ignoreCase](std::string_view n) -> std::optional<E> {
        for (const auto& m : EnumMembers<E>::list)
            if (ignoreCase ? GameTypesDetail::EqualsIgnoreCase(m.name, n) : m.name == n) return m.value;
        return std::nullopt;
    };
    if constexpr (EnumMembers<E>::isFlags) {
        if (name.find(',') != std::string_view::npos) {
            std::underlying_type_t<E> raw = 0;
            while (true) {
                const size_t comma = name.find(',');
                auto member = one(GameTypesDetail::Trim(name.substr(0, comma)));
                if (!member) return std::nullopt;
                raw |= static_cast<std::underlying_type_t<E>>(*member);
                if (comma == std::string_view::npos) break;
                name.remove_prefix(comma + 1);
            }
            return static_cast<E>(raw);
        }
    }
    return one(name);
}

// Bit operations for the flag enumerations only.
template <FlagEnum E>
constexpr E operator|(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) | static_cast<U>(b));
}
template <FlagEnum E>
constexpr E operator&(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) & static_cast<U>(b));
}
template <FlagEnum E>
constexpr E operator^(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) ^ static_cast<U>(b));
}
template <FlagEnum E>
constexpr E operator~(E a) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(~static_cast<U>(a));
}
template <FlagEnum E>
constexpr E& operator|=(E& a, E b) {
    return a = a | b;
}
template <FlagEnum E>
constexpr E& operator&=(E& a, E b) {
    return a = a & b;
}
template <FlagEnum E>
constexpr E& operator^=(E& a, E b) {
    return a = a ^ b;
}
// True when every bit of `flag` is set in `value`.
template <FlagEnum E>
constexpr bool HasFlag(E value, E flag) {
    using U = std::underlying_type_t<E>;
    return (static_cast<U>(value) & static_cast<U>(flag)) == static_cast<U>(flag);
}
