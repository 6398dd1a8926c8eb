/*
 * Checks how a factory gets built from its stock and how it turns inputs into products. The
 * fixture fills a small catalog with two factories, starts the app and subscribes a watcher to the
 * building events. Tests set stocks through PlayerData, call the factory, and then compare its
 * stock, the stored values, the order of events and the log.
 */
#include "core/events/MapEvents.h"
#include "economy/GameData.h"
#include "save/PlayerData.h"
#include "support/EconomyTestFixture.h"

namespace {

// Notes the building events in the order they come.
struct BuildWatcher {
    std::vector<std::string> seen;
    void Begin(const std::string& key) { seen.push_back("begin " + key); }
    void Failed(const ActionFailureReason& reason) { seen.push_back("failed " + EnumName(reason)); }
    void Complete() { seen.push_back("complete"); }
};

class FactoryTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        GameDataAssets a;
        FactoryGameData works;
        works.buildingResources = {{ResourceType::Planks, 10}, {ResourceType::Coal, 4}};
        // The position in this list is the craft index: Planks 0, Iron 1, Coal 2. The Coal recipe
        // asks for 0 Ore, an amount that cannot be used as a divisor when the ratio is worked out.
        works.crafts = {{{{ResourceType::Logs, 2}}, {ResourceType::Planks, 1}},
                        {{{ResourceType::Logs, 2}, {ResourceType::Coal, 1}}, {ResourceType::Iron, 1}},
                        {{{ResourceType::Ore, 0}}, {ResourceType::Coal, 1}}};
        // "shed" keeps the defaults, so it has no requirements.
        a.factories = {{"works", works}, {"shed", {}}};
        FillCatalog(a);
        MakeApp();
        auto& map = *MapEvents::current;
        map.OnFactoryBuildingBegin.Subscribe(&watcher, &BuildWatcher::Begin);
        map.OnFactoryBuildingFailed.Subscribe(&watcher, &BuildWatcher::Failed);
        map.OnFactoryBuildingComplete.Subscribe(&watcher, &BuildWatcher::Complete);
    }
    // The watcher is a member of the fixture, so it has to leave the events before it is
    // destroyed. This comes ahead of the base teardown, while MapEvents::current can still be
    // used.
    void TearDown() override {
        auto& map = *MapEvents::current;
        map.OnFactoryBuildingBegin.Unsubscribe(&watcher, &BuildWatcher::Begin);
        map.OnFactoryBuildingFailed.Unsubscribe(&watcher, &BuildWatcher::Failed);
        map.OnFactoryBuildingComplete.Unsubscribe(&watcher, &BuildWatcher::Complete);
        EconomyTest::TearDown();
    }

    FactoryData& works() { return PlayerData::factories["works"]; }
    BuildWatcher watcher;
};

}  // namespace

// 12 Planks cover the 10 needed, but 3 Coal do not cover 4. Comparing the whole store shows that
// the Planks were not taken before the Coal was found short. The begin event still comes first,
// even for a build that fails.
TEST_F(FactoryTest, ABuildWithOneRequirementShortChangesNothing) {
    works().Resources().SetPlanks(12);
    works().Resources().SetCoal(3);
    const auto before = store().values();
    works().Build();
    EXPECT_EQ(store().values(), before);
    EXPECT_FALSE(works().IsBuilt());
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"begin works", "failed NotEnoughResources"}));
    EXPECT_TRUE(SentEvents().empty());
}

// Stock equal to the requirement is enough: 10 - 10 leaves 0 Planks, and 9 - 4 leaves 5 Coal.
TEST_F(FactoryTest, ABuildConsumesTheRequirementsAndAnnouncesIt) {
    works().Resources().SetPlanks(10);
    works().Resources().SetCoal(9);
    works().Build();
    EXPECT_TRUE(works().IsBuilt());
    EXPECT_EQ(works().Resources().Planks(), 0);
    EXPECT_EQ(works().Resources().Coal(), 5);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"begin works", "complete"}));
    EXPECT_EQ(SentEvents(), std::vector<std::string>{"unlock_factory_works"});
    EXPECT_TRUE(Logged("Event \"unlock_factory_works\" logged to Firebase"));
}

TEST_F(FactoryTest, AFactoryWithoutRequirementsIsBuiltAtOnce) {
    PlayerData::factories["shed"].Build();
    EXPECT_TRUE(PlayerData::factories["shed"].IsBuilt());
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"begin shed", "complete"}));
}

TEST_F(FactoryTest, AvailabilityIsTheSmallestInputRatio) {
    struct Case {
        int logs, coal;
        ResourceType product;
        int expected;
    };
    const std::vector<Case> cases = {
        {7, 0, ResourceType::Planks, 3},  // 7 / 2, truncated
        {9, 3, ResourceType::Iron, 3},    // min(9 / 2, 3 / 1) = min(4, 3)
        {9, 0, ResourceType::Iron, 0},   {1, 50, ResourceType::Iron, 0},
        {-3, 5, ResourceType::Iron, 0},   // a stock below zero never reads as a negative count
        {10, 10, ResourceType::Coal, 0},  // an input amount of 0 counts as 0
    };
    // The rows share one factory. Each row overwrites both stocks, and asking for the available
    // amount takes nothing from them.
    for (const auto& c : cases) {
        works().Resources().SetLogs(c.logs);
        works().Resources().SetCoal(c.coal);
        EXPECT_EQ(works().GetAvailableAmountOfExportResource(c.product), c.expected)
            << c.logs << " logs, " << c.coal << " coal, " << EnumName(c.product);
    }
}

// 4 Logs and 2 Coal allow min(4 / 2, 2 / 1) = 2 Iron. One craft takes 2 Logs and 1 Coal, which
// leaves enough for exactly one more.
TEST_F(FactoryTest, CraftingTakesOneUnitsInputsAndLoadingTheLastUnitLeavesNothing) {
    works().Resources().SetLogs(4);
    works().Resources().SetCoal(2);
    EXPECT_EQ(works().GetCraftIndex(ResourceType::Iron), 1);
    works().Craft(ResourceType::Iron);
    EXPECT_EQ(works().Resources().Logs(), 2);
    EXPECT_EQ(works().Resources().Coal(), 1);
    EXPECT_EQ(works().GetAvailableAmountOfExportResource(ResourceType::Iron), 1);
    works().Craft(ResourceType::Iron);
    EXPECT_EQ(works().Resources().Logs(), 0);
    EXPECT_EQ(works().Resources().Coal(), 0);
    EXPECT_EQ(works().GetAvailableAmountOfExportResource(ResourceType::Iron), 0);
    EXPECT_EQ(works().Resources().Iron(), 0);  // the product goes onto the trailer, not into stock
}

TEST_F(FactoryTest, AProductWithoutARecipeIsADataErrorThatChangesNothing) {
    // Having Ore in stock does not make it a product; without a recipe the available amount is
    // still 0.
    works().Resources().SetOre(5);
    EXPECT_EQ(works().GetCraftIndex(ResourceType::Ore), -1);
    const auto before = store().values();
    works().Craft(ResourceType::Ore);
    EXPECT_EQ(works().GetAvailableAmountOfExportResource(ResourceType::Ore), 0);
    EXPECT_EQ(store().values(), before);
    // Three calls ask about Ore, but two log lines are expected: looking up the index and getting
    // -1 is an ordinary answer.
    EXPECT_EQ(CountLogged("Factory \"works\" has no recipe for Ore"), 2u);
}
