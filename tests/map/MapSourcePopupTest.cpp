/*
 * Checks the source popup for the forest: the texts it draws from stored levels and stock, its two
 * upgrade buttons, its live stock count and the copied purchase item it shows. Each test puts its
 * levels or coins in place, then calls OpenForest, which loads the map, attaches a watcher to the
 * map channel and taps the source. Results are read from the labels, the watcher's list and the
 * stored values.
 */
#include "map/MapSceneFixture.h"
#include "map/MapSourcePopup.h"
#include "map/ResourceItems.h"
#include "platform/ui/Label.h"

namespace {

class MapSourcePopupTest : public MapSceneTest {
protected:
    void SetUp() override {
        MapSceneTest::SetUp();
        LoadShippedCatalog();
        PlayerData::general.SetCurrentPosition("forest");
    }
    // The watcher is a member of this fixture and the channel holds its address, so it is detached
    // before the base class takes the application down.
    void TearDown() override {
        watcher.Detach();
        MapSceneTest::TearDown();
    }
    // The order matters: the channel exists only once OpenMap has made the application, and the
    // watcher must be attached before the tap to record the popup opening. Stored levels are set
    // before this call so that the first drawing shows them.
    void OpenForest() {
        OpenMap();
        watcher.Attach();
        Play("tap forest");
        popup = SceneManager::FindObjectOfType<MapSourcePopup>();
        ASSERT_NE(popup, nullptr);
    }
    std::string Text(const std::string& name) {
        GameObject* o = UiFind::Control("MapSourcePopup/" + name);
        return o ? o->GetComponent<Label>()->text() : "<none>";
    }
    SourceData& forest() { return PlayerData::sources["forest"]; }
    MapSourcePopup* popup = nullptr;
    MapWatcher watcher;
};

TEST_F(MapSourcePopupTest, ShowsTitleStockPriceAndBothUpgradeRows) {
    store().SetInt("gm_point_forest_upgrade_speed", 3);
    store().SetInt("gm_point_forest_upgrade_capacity", 2);
    store().SetInt("gm_point_forest_resources_logs", 17);
    OpenForest();
    EXPECT_EQ(Text("headerText"), "FOREST");
    EXPECT_EQ(Text("speedLevelText"), "3 / 10 sec");
    // An upgrade costs 500 coins per level already held: 3 x 500 = 1500 here and 2 x 500 = 1000
    // for the capacity below.
    EXPECT_EQ(Text("speedPriceText"), "<sprite=0> 1500");
    EXPECT_EQ(Text("capacityLevelText"), "<sprite=0> 40");  // level 2 x defaultCapacity 20
    EXPECT_EQ(Text("capacityPriceText"), "<sprite=0> 1000");
    ASSERT_NE(popup->purchaseItem(), nullptr);
    EXPECT_EQ(popup->purchaseItem()->gameObject()->name(), "logs");
    EXPECT_EQ(popup->purchaseItem()->amountText->text(), "<sprite=0> 17");
    EXPECT_EQ(popup->purchaseItem()->priceText->text(), "<sprite=0> 20");
    EXPECT_EQ(watcher.seen, std::vector<std::string>{"source open forest"});
}

TEST_F(MapSourcePopupTest, AtLevelTenBothRowsShowMax) {
    store().SetInt("gm_point_forest_upgrade_speed", 10);
    // A stored level above the top one must show MAX as well, not a price worked out from 12.
    store().SetInt("gm_point_forest_upgrade_capacity", 12);
    OpenForest();
    EXPECT_EQ(Text("speedLevelText"), "10 / 10 sec");
    EXPECT_EQ(Text("speedPriceText"), "MAX");
    EXPECT_EQ(Text("capacityPriceText"), "MAX");
}

// The coins are checked before the level, so a maxed row with too few coins reports the money.
struct UpgradeCase {
    std::string button;
    // The level stored before the popup opens; the coins are set beforehand as well.
    int level;
    int coins;
    // The exact line MapWatcher records for the tap, such as "upgrade complete".
    std::string outcome;
    int coinsAfter;
    int levelAfter;
    friend void PrintTo(const UpgradeCase& c, std::ostream* os) {
        *os << c.button << " at level " << c.level << " with " << c.coins << " coins";
    }
};

class SourceUpgradeTest : public MapSourcePopupTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(SourceUpgradeTest, PaysAndRaisesTheLevelOrFailsWithoutTakingCoins) {
    const UpgradeCase& c = GetParam();
    // The button name picks the stored key, so UpgradeSpeed reads and writes
    // "gm_point_forest_upgrade_speed".
    const std::string row = c.button == "UpgradeSpeed" ? "speed" : "capacity";
    store().SetInt("gm_point_forest_upgrade_" + row, c.level);
    PlayerData::general.SetCoins(c.coins);
    OpenForest();
    // Opening the popup has already recorded "source open forest"; clearing it leaves only what
    // the tap reports.
    watcher.seen.clear();
    Play("tap " + c.button);
    EXPECT_EQ(watcher.seen, std::vector<std::string>{c.outcome});
    EXPECT_EQ(PlayerData::general.Coins(), c.coinsAfter);
    EXPECT_EQ(store().GetInt("gm_point_forest_upgrade_" + row, 1), c.levelAfter);
}

// The rows sit on both sides of the price. At level 10 it is 10 x 500 = 5000, so 5000 coins get as
// far as the level check and 4999 fail on money. At level 3, 1500 coins pay exactly and leave 0,
// while 1499 are kept. Capacity at level 1 takes 500 of 600.
INSTANTIATE_TEST_SUITE_P(
    Rows, SourceUpgradeTest,
    ::testing::Values(UpgradeCase{"UpgradeSpeed", 10, 5000, "upgrade failed ItemAlreadyUnlocked", 5000, 10},
                      UpgradeCase{"UpgradeSpeed", 10, 9000, "upgrade failed ItemAlreadyUnlocked", 9000, 10},
                      UpgradeCase{"UpgradeSpeed", 10, 4999, "upgrade failed NotEnoughMoney", 4999, 10},
                      UpgradeCase{"UpgradeSpeed", 3, 1500, "upgrade complete", 0, 4},
                      UpgradeCase{"UpgradeSpeed", 3, 1499, "upgrade failed NotEnoughMoney", 1499, 3},
                      UpgradeCase{"UpgradeCapacity", 1, 600, "upgrade complete", 100, 2},
                      UpgradeCase{"UpgradeCapacity", 10, 5000, "upgrade failed ItemAlreadyUnlocked", 5000,
                                  10}));

TEST_F(MapSourcePopupTest, ACompletedUpgradeRedrawsThePopup) {
    PlayerData::general.SetCoins(2000);
    OpenForest();
    Play("tap UpgradeSpeed");
    EXPECT_EQ(Text("speedLevelText"), "2 / 10 sec");
    EXPECT_EQ(Text("speedPriceText"), "<sprite=0> 1000");
    Play("tap UpgradeCapacity");
    EXPECT_EQ(Text("capacityLevelText"), "<sprite=0> 40");
    EXPECT_EQ(PlayerData::general.Coins(), 1000);  // two upgrades from level 1, 500 each
}

TEST_F(MapSourcePopupTest, TheStockShownRisesWithEveryProductionTickWhileOpen) {
    OpenForest();
    // Production is called directly and the label is read without stepping a frame, so the text
    // has to be updated within the call itself.
    forest().Produce();
    EXPECT_EQ(popup->purchaseItem()->amountText->text(), "<sprite=0> 1");
    forest().Produce();
    EXPECT_EQ(popup->purchaseItem()->amountText->text(), "<sprite=0> 2");
}

TEST_F(MapSourcePopupTest, DriveAtTheSourceWhereTheTruckStandsAsksToDriveThere) {
    OpenForest();
    Play("tap MapSourcePopup/Drive");
    // Only the last entry is compared, because the list still begins with the popup opening.
    EXPECT_EQ(watcher.seen.back(), "drive forest");
}

TEST_F(MapSourcePopupTest, ClosingRemovesTheCopyAndReopeningMakesExactlyOne) {
    OpenForest();
    Play("tap MapSourcePopup/Close");
    EXPECT_FALSE(IsOpen("MapSourcePopup"));
    Step();
    Play("tap forest");
    EXPECT_EQ(UiFind::AllActive("MapSourcePopup/logs").size(), 1u);
    // A refresh of the open popup replaces its copy as well.
    popup->ForceUpdate();
    // Checked before the next step, so the old copy must already be inactive when ForceUpdate
    // returns.
    EXPECT_EQ(UiFind::AllActive("MapSourcePopup/logs").size(), 1u);
    Step();
    size_t copies = 0;
    // Looks at the container's direct children and adds 1 for each active one; inactive children
    // may be present and do not count.
    for (auto& child : UiFind::AllActive("purchaseContent").front()->children())
        copies += child->activeSelf();
    EXPECT_EQ(copies, 1u);
}

}  // namespace
