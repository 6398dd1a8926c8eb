#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "economy/GameData.h"

// The catalog the game ships with: it loads, and it keeps the balance that the guided path and
// a new player's first hour depend on.
class ShippedCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::ResetForTests();
        std::string error;
        ASSERT_TRUE(GameData::Load(HAULROAD_SOURCE_DATA_DIR, &error)) << error;
    }
    void TearDown() override { GameData::ResetForTests(); }

    static int Buy(ResourceType t) { return GameData::resources[t].purchasePrice.amount; }
    static int Sell(ResourceType t) { return GameData::resources[t].sellPrice.amount; }
    // What one unit of a product's inputs costs to buy at the sources.
    static int InputCost(const CraftReceipt& recipe) {
        int cost = 0;
        for (const auto& in : recipe.import) cost += in.amount * Buy(in.type);
        return cost;
    }
};

TEST_F(ShippedCatalogTest, EveryResourceIsPricedAndGoodsAreWorthMoreThanRawMaterials) {
    ASSERT_EQ(GameData::resources.size(), 5u);
    for (const auto& [type, r] : GameData::resources) {
        SCOPED_TRACE(EnumName(type));
        EXPECT_GT(r.purchasePrice.amount, 0);
        EXPECT_GT(r.sellPrice.amount, 0);
    }
    for (ResourceType good : {ResourceType::Planks, ResourceType::Iron})
        for (ResourceType raw : {ResourceType::Logs, ResourceType::Coal, ResourceType::Ore}) {
            EXPECT_GT(Sell(good), Sell(raw));
            EXPECT_GT(Buy(good), Buy(raw));
        }
    // Every recipe earns more at the market than its inputs fetch when sold raw, so crafting pays.
    for (const auto& [key, factory] : GameData::factories)
        for (const auto& recipe : factory.crafts) {
            int rawValue = 0;
            for (const auto& in : recipe.import) rawValue += in.amount * Sell(in.type);
            EXPECT_GT(Sell(recipe.export_.type), rawValue) << key;
            EXPECT_GT(Sell(recipe.export_.type), InputCost(recipe)) << key;
        }
}

TEST_F(ShippedCatalogTest, SourcesCoverTheRawMaterials) {
    ASSERT_GE(GameData::sources.size(), 3u);
    EXPECT_EQ(GameData::sources["forest"].producedResource, ResourceType::Logs);
    std::set<ResourceType> produced;
    for (const auto& [key, s] : GameData::sources) {
        produced.insert(s.producedResource);
        // The first minute of play must show stock rising: six ticks at speed 1 fit.
        EXPECT_GE(s.defaultCapacity, 6) << key;
    }
    EXPECT_TRUE(produced.count(ResourceType::Coal));
    EXPECT_TRUE(produced.count(ResourceType::Ore));
    EXPECT_TRUE(produced.count(ResourceType::Logs));
}

TEST_F(ShippedCatalogTest, SawmillSupportsTheGuidedPath) {
    const FactoryGameData& sawmill = GameData::factories["sawmill"];
    // The tutorial tops the sawmill up to 13 Logs and then builds it: the build may need no
    // more than that, and only Logs.
    int logs = 0;
    for (const auto& r : sawmill.buildingResources) {
        EXPECT_EQ(r.type, ResourceType::Logs);
        logs += r.amount;
    }
    EXPECT_GE(logs, 1);
    EXPECT_LE(logs, 13);
    // Then it tops up to 8 Logs and asks the player to load more than 3 Planks.
    int index = -1;
    for (size_t i = 0; i < sawmill.crafts.size(); ++i)
        if (sawmill.crafts[i].export_.type == ResourceType::Planks && index < 0) index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    int planks = 1 << 30;
    for (const auto& in : sawmill.crafts[index].import) {
        ASSERT_EQ(in.type, ResourceType::Logs);
        ASSERT_GT(in.amount, 0);
        planks = std::min(planks, 8 / in.amount);
    }
    EXPECT_GE(planks, 4);
}

TEST_F(ShippedCatalogTest, SomeFactoryMakesIronFromOreAndCoal) {
    bool found = false;
    for (const auto& [key, f] : GameData::factories)
        for (const auto& recipe : f.crafts) {
            if (recipe.export_.type != ResourceType::Iron) continue;
            std::set<ResourceType> inputs;
            for (const auto& in : recipe.import) inputs.insert(in.type);
            found = found || inputs == std::set<ResourceType>{ResourceType::Ore, ResourceType::Coal};
        }
    EXPECT_TRUE(found);
}

TEST_F(ShippedCatalogTest, TheStartingCoinsBuyMimasItsTimberTrailerAndFiveLogs) {
    ASSERT_GE(GameData::vehicles.size(), 4u);
    EXPECT_EQ(GameData::vehicles.At(0).first, "mimas");
    const VehicleGameData& mimas = GameData::vehicles["mimas"];
    EXPECT_TRUE(HasFlag(mimas.trailers, TrailerFormat::HitchSingle));
    const int start = 1200;  // a fresh save's coins
    const int spent =
        mimas.purchasePrice.amount + GameData::trailers["trailer_timber_hitch_single"].price.amount;
    EXPECT_LE(spent, start);
    EXPECT_GE(start - spent, 5 * Buy(ResourceType::Logs));
    EXPECT_EQ(GameData::trailers["none"].price.amount, 0);
}

TEST_F(ShippedCatalogTest, TrucksDifferAndEveryOfferedTrailerHasAnEntry) {
    std::set<int> prices;
    std::set<int> formats;
    std::set<float> powers;
    int previousPrice = -1;
    for (const auto& [key, v] : GameData::vehicles) {
        SCOPED_TRACE(key);
        prices.insert(v.purchasePrice.amount);
        formats.insert(static_cast<int>(v.trailers));
        powers.insert(v.maxEnginePower);
        // The garage walks from the cheapest truck up.
        EXPECT_GT(v.purchasePrice.amount, previousPrice);
        previousPrice = v.purchasePrice.amount;
        EXPECT_LT(v.minEnginePower, v.maxEnginePower);
        EXPECT_LT(v.minHandling, v.maxHandling);
        EXPECT_LT(v.minBrakeForce, v.maxBrakeForce);
        EXPECT_GT(v.upgradePriceMultiplier, 0.0f);
        for (const auto& trailer : v.GetListOfAvailableTrailers())
            EXPECT_TRUE(GameData::trailers.Contains(trailer)) << trailer;
    }
    EXPECT_EQ(prices.size(), GameData::vehicles.size());
    EXPECT_EQ(formats.size(), GameData::vehicles.size());
    EXPECT_EQ(powers.size(), GameData::vehicles.size());
    EXPECT_TRUE(GameData::trailers.Contains("none"));
}

// The catalog's buildings and the world's points are one key space: every building stands on the
// map and every point but the garage and the market is a building.
TEST_F(ShippedCatalogTest, EveryBuildingHasAPointInTheWorldAndNoPointLacksAnEntry) {
    std::ifstream in(std::string(HAULROAD_SOURCE_DATA_DIR) + "/world.json");
    ASSERT_TRUE(in) << "data/world.json";
    const auto world = nlohmann::json::parse(in);
    std::set<std::string> points;
    for (const auto& p : world.at("points")) points.insert(p.at("key").get<std::string>());
    for (const auto& [key, s] : GameData::sources) EXPECT_TRUE(points.count(key)) << key;
    for (const auto& [key, f] : GameData::factories) EXPECT_TRUE(points.count(key)) << key;
    for (const auto& key : points) {
        if (key == "garage" || key == "market") continue;
        EXPECT_TRUE(GameData::sources.Contains(key) || GameData::factories.Contains(key)) << key;
    }
}
