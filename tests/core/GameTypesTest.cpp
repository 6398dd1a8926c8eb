/*
 * Holds the game enums to fixed numbers, fixed text forms and working bit operators. EnumName and
 * EnumLowerName turn a value into text, and ParseEnum turns text back into an optional value; the
 * parse test ends by running RewardType through both directions. Flag enums such as TrailerType
 * also write and read comma-separated combinations, while a plain enum such as ResourceType
 * refuses a list.
 */
#include "core/GameTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(GameTypesTest, ValuesAreFixed) {
    // Both halves are settled at compile time, so a changed underlying type stops the build
    // instead of failing a test.
    static_assert(sizeof(ResourceType) == 4 && std::is_signed_v<std::underlying_type_t<TrailerFormat>>);
    EXPECT_EQ(static_cast<int>(Currency::Skips), 1);
    EXPECT_EQ(static_cast<int>(ResourceType::Planks), 4);
    EXPECT_EQ(static_cast<int>(TrailerType::Dump), 16);
    EXPECT_EQ(static_cast<int>(TrailerFormat::ShortTriple), 128);
    EXPECT_EQ(static_cast<int>(UpgradeType::Fuel), 3);
    EXPECT_EQ(static_cast<int>(LocationAction::Sell), 3);
    EXPECT_EQ(static_cast<int>(ActionFailureReason::Other), 3);
    EXPECT_EQ(static_cast<int>(RewardType::Teleport), 8);
}

TEST(GameTypesTest, NamesAndLowerCaseNames) {
    EXPECT_EQ(EnumName(ResourceType::Logs), "Logs");
    EXPECT_EQ(EnumLowerName(ResourceType::Logs), "logs");
    EXPECT_EQ(EnumName(TrailerFormat::HitchSingle), "HitchSingle");
    EXPECT_EQ(EnumLowerName(LocationAction::Purchase), "purchase");
    EXPECT_EQ(EnumName(ActionFailureReason::NotEnoughResources), "NotEnoughResources");
    EXPECT_EQ(EnumName(RewardType::UnloadX2), "UnloadX2");
    // Not a member: the set flags, or the number.
    EXPECT_EQ(EnumName(TrailerType::Dump | TrailerType::Timber), "Timber, Dump");
    EXPECT_EQ(EnumName(static_cast<ResourceType>(9)), "9");
    // 32 is a single bit, as a flag would be, but no member has it, so the number is written.
    EXPECT_EQ(EnumName(static_cast<TrailerType>(32)), "32");
}

TEST(GameTypesTest, ParseIgnoresCaseAndRejectsEverythingElse) {
    EXPECT_EQ(ParseEnum<LocationAction>("IMPORT"), LocationAction::Import);
    EXPECT_EQ(ParseEnum<ResourceType>("logs"), ResourceType::Logs);
    EXPECT_EQ(ParseEnum<UpgradeType>("hAnDlInG"), UpgradeType::Handling);
    EXPECT_EQ(ParseEnum<TrailerType>("timber, DUMP"), TrailerType::Timber | TrailerType::Dump);
    EXPECT_EQ(ParseEnum<ResourceType>("Logs", /*ignoreCase=*/false), ResourceType::Logs);
    // A plain enum takes exactly one whole name: a prefix, a trailing space, a number and a list
    // all give nullopt.
    for (const char* bad : {"", "log", "logs ", "2", "Logs,Coal", "Timber,"})
        EXPECT_EQ(ParseEnum<ResourceType>(bad), std::nullopt) << '"' << bad << '"';
    EXPECT_EQ(ParseEnum<ResourceType>("logs", /*ignoreCase=*/false), std::nullopt);
    EXPECT_EQ(ParseEnum<TrailerType>("Timber,"), std::nullopt);
    // Every member's names round-trip.
    for (const auto& m : EnumMembers<RewardType>::list) {
        EXPECT_EQ(ParseEnum<RewardType>(EnumLowerName(m.value)), m.value);
        EXPECT_EQ(ParseEnum<RewardType>(EnumName(m.value)), m.value);
    }
}

TEST(GameTypesTest, FlagOperators) {
    TrailerFormat f = TrailerFormat::HitchSingle;
    f |= TrailerFormat::ShortTriple;
    EXPECT_EQ(static_cast<int>(f), 130);
    EXPECT_TRUE(HasFlag(f, TrailerFormat::ShortTriple));
    EXPECT_FALSE(HasFlag(f, TrailerFormat::LongShort));
    EXPECT_EQ(f & TrailerFormat::HitchSingle, TrailerFormat::HitchSingle);
    // 130 is 128 + 2; clearing the 2 of HitchSingle leaves 128, which is ShortTriple alone.
    f &= ~TrailerFormat::HitchSingle;
    EXPECT_EQ(f, TrailerFormat::ShortTriple);
    EXPECT_EQ(f ^ TrailerFormat::ShortTriple, static_cast<TrailerFormat>(0));
}

}  // namespace
