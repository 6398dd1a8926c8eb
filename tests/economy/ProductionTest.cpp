#include "core/events/GameEvents.h"
#include "economy/GameData.h"
#include "platform/runtime/Time.h"
#include "save/PlayerData.h"
#include "support/EconomyTestFixture.h"

namespace {

// Hears ResourceProduced and notes what a popup would redraw: the stock of one source.
struct StockWatcher {
    std::string key;
    ResourceType type;
    std::vector<int> seen;
    void OnResourceProduced() { seen.push_back(PlayerData::sources[key].Resources().GetResource(type)); }
};

class ProductionTest : public EconomyTest {
protected:
    // Two sources: "quarry" (Ore, 10 a level) first, then "forest" (Logs, 20 a level).
    void MakeSmallWorld(bool withResourceManager) {
        GameDataAssets a;
        a.sources = {{"quarry", {ResourceType::Ore, 10}}, {"forest", {ResourceType::Logs, 20}}};
        FillCatalog(a);
        MakeApp(withResourceManager);
    }
    static int Stock(const std::string& key, ResourceType type) {
        return PlayerData::sources[key].Resources().GetResource(type);
    }
};

}  // namespace

TEST_F(ProductionTest, AStepAddsTheSpeedLevelAndStopsAtTheCapacity) {
    MakeSmallWorld(false);
    SourceData& quarry = PlayerData::sources["quarry"];
    quarry.SetSpeedLevel(3);
    quarry.SetCapacityLevel(2);
    quarry.Resources().SetOre(19);
    StockWatcher watcher{"quarry", ResourceType::Ore, {}};
    GameEvents::current->OnResourceProduced.Subscribe(&watcher, &StockWatcher::OnResourceProduced);

    quarry.Produce();
    EXPECT_EQ(Stock("quarry", ResourceType::Ore), 20);
    quarry.Produce();  // already full: unchanged, but still announced
    EXPECT_EQ(watcher.seen, (std::vector<int>{20, 20}));
    EXPECT_EQ(Stock("quarry", ResourceType::Logs), 0);  // only its own resource grows

    // A stock above the limit for another reason comes down to it at the next step.
    quarry.Resources().SetOre(35);
    quarry.Produce();
    EXPECT_EQ(Stock("quarry", ResourceType::Ore), 20);
    GameEvents::current->OnResourceProduced.Unsubscribe(&watcher, &StockWatcher::OnResourceProduced);
}

TEST_F(ProductionTest, StoredLevelsThatWouldOverflowAreHeldToTheRange) {
    MakeSmallWorld(false);
    SourceData& forest = PlayerData::sources["forest"];
    forest.SetCapacityLevel(std::numeric_limits<int>::max());
    forest.SetSpeedLevel(std::numeric_limits<int>::max());
    forest.Resources().SetLogs(std::numeric_limits<int>::max() - 1);
    forest.Produce();
    EXPECT_EQ(Stock("forest", ResourceType::Logs), std::numeric_limits<int>::max());
    EXPECT_EQ(forest.Capacity(), std::numeric_limits<int>::max());
}

TEST_F(ProductionTest, TheRoutineStepsEverySourceEveryTenSecondsOfGameTime) {
    MakeSmallWorld(true);
    StepSeconds(9.9);
    EXPECT_EQ(Stock("forest", ResourceType::Logs), 0);
    EXPECT_EQ(CountLogged("Handle event OnResourceProduced"), 0u);
    StepSeconds(0.2);
    EXPECT_EQ(Stock("forest", ResourceType::Logs), 1);
    EXPECT_EQ(Stock("quarry", ResourceType::Ore), 1);
    EXPECT_EQ(CountLogged("Handle event OnResourceProduced"), 2u);  // one per source

    // A full source keeps announcing: quarry fills at 10, and every step still raises.
    StepSeconds(200.0);
    EXPECT_EQ(Stock("quarry", ResourceType::Ore), 10);
    EXPECT_EQ(Stock("forest", ResourceType::Logs), 20);
    EXPECT_EQ(CountLogged("Handle event OnResourceProduced"), 2u * 21u);
}

TEST_F(ProductionTest, APausedGameProducesNothing) {
    MakeSmallWorld(true);
    StepSeconds(5.0);
    Time::SetTimeScale(0.0f);
    Step(60 * 60);  // a minute of frames
    EXPECT_EQ(Stock("forest", ResourceType::Logs), 0);
    EXPECT_EQ(CountLogged("Handle event OnResourceProduced"), 0u);
    Time::SetTimeScale(1.0f);
    StepSeconds(5.1);
    EXPECT_EQ(Stock("forest", ResourceType::Logs), 1);
}

TEST_F(ProductionTest, SixtyFiveSecondsOnAFreshSaveLeaveSixLogsInTheForest) {
    LoadShippedCatalog();
    MakeApp(true);
    StepSeconds(65.0);
    EXPECT_EQ(store().GetInt("gm_point_forest_resources_logs"), 6);
}
