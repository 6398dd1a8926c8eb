/*
 * Plays scripted taps on the Map scene and checks what picking a trade item leads to. At the
 * popup's own building the action and resource land in PlayerData::point and "Location" becomes
 * the next scene; anywhere else nothing is stored and the watcher hears a drive request for that
 * building. Each test sets the player's position before OpenMap, and attaches the watcher after it
 * when the requests themselves matter. The parameterised suite runs the first path over several
 * buildings and items.
 */
#include "map/MapMarketPopup.h"
#include "map/MapSceneFixture.h"

namespace {

class TradeActionTest : public MapSceneTest {
protected:
    void SetUp() override {
        MapSceneTest::SetUp();
        LoadShippedCatalog();
    }
    void TearDown() override {
        // Detached here for every test, including those that never attached it, and before the
        // base class takes the scene down.
        watcher.Detach();
        MapSceneTest::TearDown();
    }
    // The pending action as stored, or empty when nothing was stored.
    std::string StoredAction() { return store().GetString(PointData::kActionKey, ""); }
    // Reads the store itself, so a key nobody wrote shows as an empty string.
    std::string StoredResource() { return store().GetString(PointData::kResourceKey, ""); }
    MapWatcher watcher;
};

TEST_F(TradeActionTest, AtTheForestTheLogsItemStoresThePurchaseAndEntersTheBay) {
    PlayerData::general.SetCurrentPosition("forest");
    OpenMap();
    Play("tap forest\ntap logs");
    EXPECT_EQ(PlayerData::point.Action(), LocationAction::Purchase);
    EXPECT_EQ(PlayerData::point.Resource(), ResourceType::Logs);
    EXPECT_EQ(ApplicationManager::nextSceneName, "Location");
    // The request names Location, yet two steps later the active scene is Loading, which comes
    // between the map and the bay.
    Step(2);
    EXPECT_EQ(SceneManager::activeScene()->name(), "Loading");
}

TEST_F(TradeActionTest, AtTheGarageTheLogsItemAsksToDriveToTheForestAndStoresNothing) {
    PlayerData::general.SetCurrentPosition("garage");
    OpenMap();
    watcher.Attach();
    DragIntoView("forest");
    Play("tap forest\ntap logs");
    EXPECT_EQ(watcher.seen.back(), "drive forest");
    EXPECT_EQ(StoredAction(), "");
    EXPECT_EQ(StoredResource(), "");
    EXPECT_NE(ApplicationManager::nextSceneName, "Location");
    // Before the tutorial is complete the drive request starts the trip at once.
    EXPECT_EQ(PlayerData::general.CurrentDestination(), "forest");
    EXPECT_EQ(ApplicationManager::nextSceneName, "World");
}

// Each popup applies the rule with its own building's key; the market's key is always "market".
struct TradeCase {
    // The player stands at position; building and item are the names of the controls tapped, in
    // that order.
    std::string position, building, item;
    bool built;
    LocationAction action;
    ResourceType resource;
    // GoogleTest finds this by argument lookup and prints a failing case readably, as in "sawmill
    // logs (built) at sawmill".
    friend void PrintTo(const TradeCase& c, std::ostream* os) {
        *os << c.building << " " << c.item << (c.built ? " (built)" : "") << " at " << c.position;
    }
};

class TradeKindTest : public TradeActionTest, public ::testing::WithParamInterface<TradeCase> {};

TEST_P(TradeKindTest, EntersTheBayAtItsOwnBuilding) {
    const TradeCase& c = GetParam();
    PlayerData::general.SetCurrentPosition(c.position);
    // Written before the map opens and in every case, the market ones too, so the flag is never
    // left unset.
    store().SetInt("gm_point_sawmill_built", c.built ? 1 : 0);
    OpenMap();
    Play("tap " + c.building + "\ntap " + c.item);
    EXPECT_EQ(PlayerData::point.Action(), c.action);
    EXPECT_EQ(PlayerData::point.Resource(), c.resource);
    EXPECT_EQ(ApplicationManager::nextSceneName, "Location");
}

// Logs are imported with the flag at 0 and at 1, while planks leave the sawmill only in a case
// with it at 1.
INSTANTIATE_TEST_SUITE_P(
    Trades, TradeKindTest,
    ::testing::Values(
        TradeCase{"sawmill", "sawmill", "logs", false, LocationAction::Import, ResourceType::Logs},
        TradeCase{"sawmill", "sawmill", "logs", true, LocationAction::Import, ResourceType::Logs},
        TradeCase{"sawmill", "sawmill", "planks", true, LocationAction::Export, ResourceType::Planks},
        TradeCase{"market", "market", "planks", false, LocationAction::Sell, ResourceType::Planks},
        TradeCase{"market", "market", "coal", false, LocationAction::Sell, ResourceType::Coal}));

TEST_F(TradeActionTest, ASaleAwayFromTheMarketAsksToDriveToTheMarket) {
    PlayerData::general.SetCurrentPosition("ironworks");
    OpenMap();
    watcher.Attach();
    DragIntoView("market");
    Play("tap market\ntap planks");
    EXPECT_EQ(watcher.seen.back(), "drive market");
    EXPECT_EQ(StoredAction(), "");
    EXPECT_EQ(PlayerData::general.CurrentDestination(), "market");
}

TEST_F(TradeActionTest, OnlyTheOpenPopupHearsATradeItem) {
    PlayerData::general.SetCurrentPosition("forest");
    OpenMap();
    watcher.Attach();
    // No popup is open: a purchase begun now reaches nobody who applies the rule.
    MapEvents::current->ResourcePurchaseBegin(ResourceType::Logs);
    MapEvents::current->ResourceSellBegin(ResourceType::Planks);
    EXPECT_EQ(StoredAction(), "");
    EXPECT_TRUE(watcher.seen.empty());
    // Opening and closing the popup checks that a closed one has stopped listening: the same
    // purchase event must again store nothing.
    Play("tap forest\ntap MapSourcePopup/Close");
    MapEvents::current->ResourcePurchaseBegin(ResourceType::Logs);
    EXPECT_EQ(StoredAction(), "");
}

}  // namespace
