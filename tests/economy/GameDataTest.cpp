/*
 * Checks the in-memory catalog tables without any file: data goes in through GameData::Fill and is
 * read back by key, position or type. The tables are static and can be filled once, so the fixture
 * resets them around each test. A separate test covers how a vehicle's trailer flags become a list
 * of trailer keys.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "economy/GameData.h"

namespace {

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override { GameData::ResetForTests(); }
    void TearDown() override { GameData::ResetForTests(); }

    // Sources and vehicles are listed against the alphabet, so a table that sorted its keys would
    // show. Each call returns a new value that a test may spoil. Fill accepts this set although it
    // has no "mimas", which Load insists on.
    static GameDataAssets Small() {
        GameDataAssets a;
        a.sources = {{"quarry", {ResourceType::Ore, 5}}, {"forest", {ResourceType::Logs, 10}}};
        a.factories = {{"sawmill", {}}};
        ResourceGameData logs;
        logs.resourceType = ResourceType::Logs;
        logs.purchasePrice.amount = 7;
        a.resources = {logs};
        VehicleGameData truck;
        truck.trailers = TrailerFormat::HitchSingle;
        a.vehicles = {{"zeta", truck}, {"alpha", {}}};
        a.trailers = {{"none", {}}};
        return a;
    }
};

}  // namespace

TEST_F(GameDataTest, TablesKeepTheAuthoredOrderNotTheKeyOrder) {
    std::string error;
    ASSERT_TRUE(GameData::Fill(Small(), &error)) << error;
    EXPECT_EQ(GameData::sources.Keys(), (std::vector<std::string>{"quarry", "forest"}));
    EXPECT_EQ(GameData::vehicles.Keys(), (std::vector<std::string>{"zeta", "alpha"}));
    // At goes from position to entry and IndexOf from key to position; both count in the authored
    // order.
    EXPECT_EQ(GameData::vehicles.At(1).first, "alpha");
    EXPECT_EQ(GameData::vehicles.IndexOf("zeta"), 0);
    EXPECT_EQ(GameData::sources["forest"].defaultCapacity, 10);
}

// The index operator throws for an unknown key and, unlike that of std::map, adds no entry. Find
// is the way to ask without an exception and gives null. Fill also accepts a null error pointer.
TEST_F(GameDataTest, ResourcesAreKeyedByTypeAndMissingKeysThrow) {
    ASSERT_TRUE(GameData::Fill(Small(), nullptr));
    EXPECT_EQ(GameData::resources[ResourceType::Logs].purchasePrice.amount, 7);
    EXPECT_THROW(GameData::resources[ResourceType::Coal], std::out_of_range);
    EXPECT_THROW(GameData::sources["market"], std::out_of_range);
    EXPECT_EQ(GameData::factories.Find("nowhere"), nullptr);
}

TEST_F(GameDataTest, FillRefusesDuplicatesAndASecondFillAndLeavesTablesEmptyOnFailure) {
    GameDataAssets dup = Small();
    // Lands at index 2 and repeats the key at index 0, which are the two positions in the message.
    dup.vehicles.push_back({"zeta", {}});
    std::string error;
    EXPECT_FALSE(GameData::Fill(dup, &error));
    EXPECT_NE(error.find("vehicles[2] \"zeta\": field \"key\": duplicate key (first at vehicles[0])"),
              std::string::npos)
        << error;
    EXPECT_TRUE(GameData::vehicles.empty());
    EXPECT_TRUE(GameData::sources.empty());

    // Succeeds without a reset, so a refused fill does not use up the single fill; only a
    // successful one does.
    ASSERT_TRUE(GameData::Fill(Small(), &error)) << error;
    EXPECT_FALSE(GameData::Fill(Small(), &error));
    EXPECT_EQ(GameData::sources.size(), 2u);
}

TEST(VehicleGameDataTest, AvailableTrailersFollowTheFlagBitsWhateverTheOrderTheyWereSetIn) {
    VehicleGameData none;
    EXPECT_EQ(none.GetListOfAvailableTrailers(), std::vector<std::string>{"none"});

    VehicleGameData truck;
    // ShortTriple is written first but listed last, since the bits decide the order. Within a
    // format the bodies come as timber, boards, dump, and "none" leads the list.
    truck.trailers = TrailerFormat::ShortTriple | TrailerFormat::HitchSingle;
    EXPECT_EQ(truck.GetListOfAvailableTrailers(),
              (std::vector<std::string>{"none", "trailer_timber_hitch_single", "trailer_boards_hitch_single",
                                        "trailer_dump_hitch_single", "trailer_timber_short_triple",
                                        "trailer_boards_short_triple", "trailer_dump_short_triple"}));

    // None among other flags adds nothing; every format adds its three bodies.
    VehicleGameData all;
    all.trailers = static_cast<TrailerFormat>(0xFF);
    const auto list = all.GetListOfAvailableTrailers();
    ASSERT_EQ(list.size(), 1u + 7u * 3u);
    // Counting formats from 0, format n starts at index 1 + 3n. Indices 4, 13 and 16 are thus the
    // timber entries of formats 1, 4 and 5, and the last of the 22 entries is at index 21.
    EXPECT_EQ(list[4], "trailer_timber_hitch_double");
    EXPECT_EQ(list[13], "trailer_timber_long_single");
    EXPECT_EQ(list[16], "trailer_timber_long_short");
    EXPECT_EQ(list.back(), "trailer_dump_short_triple");
}
