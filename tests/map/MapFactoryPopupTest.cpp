/*
 * Tests which popup a factory on the map opens and what its rows show. The catalog and the saved
 * values are set first, then the map is opened and the sawmill tapped: an unbuilt factory gives
 * the building popup, a built one the factory popup. Further tests follow a build from one popup
 * to the other, a build that lacks material, and the removal of rows on closing. A watcher
 * attached between opening the map and the tap records the popup events in order.
 */
#include "map/MapBuildingPopup.h"
#include "map/MapFactoryPopup.h"
#include "map/MapSceneFixture.h"
#include "map/ResourceItems.h"
#include "platform/ui/Label.h"

namespace {

// The world's places with recipes that repeat types: the sawmill takes logs in two crafts. (The
// catalog refuses a building material listed twice, so the building popup's one item per
// requirement is one item per type.)
GameDataAssets RepeatingCatalog() {
    GameDataAssets a;
    a.sources = {{"forest", {ResourceType::Logs, 20}},
                 {"coal_mine", {ResourceType::Coal, 20}},
                 {"ore_mine", {ResourceType::Ore, 20}}};
    FactoryGameData sawmill;
    // Coal stands before logs here, while the crafts below name logs first. The two popups should
    // therefore list the same types in opposite orders, which shows that each follows its own
    // list.
    sawmill.buildingResources = {{ResourceType::Coal, 2}, {ResourceType::Logs, 5}};
    // Logs are an input of both crafts, 2 in the first and 3 in the second. A popup that made one
    // row per craft input would show logs twice.
    sawmill.crafts = {{{{ResourceType::Logs, 2}}, {ResourceType::Planks, 1}},
                      {{{ResourceType::Coal, 1}, {ResourceType::Logs, 3}}, {ResourceType::Iron, 1}}};
    FactoryGameData ironworks;
    ironworks.buildingResources = {{ResourceType::Planks, 10}};
    ironworks.crafts = {{{{ResourceType::Ore, 2}, {ResourceType::Coal, 1}}, {ResourceType::Iron, 1}}};
    a.factories = {{"sawmill", sawmill}, {"ironworks", ironworks}};
    // Goes through the enum itself, so a resource type added later also gets its prices in this
    // catalog.
    for (const auto& m : EnumMembers<ResourceType>::list) {
        ResourceGameData r;
        r.resourceType = m.value;
        r.purchasePrice.amount = 10;
        r.sellPrice.amount = 30;
        a.resources.push_back(r);
    }
    return a;
}

class MapFactoryPopupTest : public MapSceneTest {
protected:
    void SetUp() override {
        MapSceneTest::SetUp();
        PlayerData::general.SetCurrentPosition("sawmill");
    }
    // The watcher is detached before the base fixture is taken down, while the events it listens
    // to are still in place.
    void TearDown() override {
        watcher.Detach();
        MapSceneTest::TearDown();
    }
    // What a test puts in the store must be there before this call if the first popup is to show
    // it. The watcher is attached after the map has opened, so its list begins with the tap.
    void Open() {
        OpenMap();
        watcher.Attach();
        Play("tap sawmill");
    }
    // The `auto` parameter makes this a template, which lets it serve the import and the export
    // items although their types differ.
    static std::vector<std::string> Names(const auto& items) {
        std::vector<std::string> out;
        for (auto* item : items) out.push_back(item->gameObject()->name());
        return out;
    }
    static std::vector<std::string> Amounts(const std::vector<ResourceImportItem*>& items) {
        std::vector<std::string> out;
        for (auto* item : items) out.push_back(item->amountText->text());
        return out;
    }
    FactoryData& sawmill() { return PlayerData::factories["sawmill"]; }
    MapWatcher watcher;
};

TEST_F(MapFactoryPopupTest, ABuiltFactoryListsEachInputOnceAndEachProduct) {
    FillCatalog(RepeatingCatalog());
    store().SetInt("gm_point_sawmill_built", 1);
    store().SetInt("gm_point_sawmill_resources_logs", 6);
    store().SetInt("gm_point_sawmill_resources_coal", 2);
    Open();
    auto* popup = SceneManager::FindObjectOfType<MapFactoryPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(IsOpen("MapBuildingPopup"));
    // The rows follow the first appearance of each type across the crafts: logs from the first,
    // then coal from the second, whose own logs add nothing.
    EXPECT_EQ(Names(popup->importItems()), (std::vector<std::string>{"logs", "coal"}));
    EXPECT_EQ(Amounts(popup->importItems()), (std::vector<std::string>{"<sprite=0> 6", "<sprite=0> 2"}));
    EXPECT_EQ(Names(popup->exportItems()), (std::vector<std::string>{"planks", "iron"}));
    EXPECT_EQ(UiFind::Control("MapFactoryPopup/headerText")->GetComponent<Label>()->text(), "SAWMILL");
    EXPECT_EQ(watcher.seen, std::vector<std::string>{"factory open sawmill"});
}

TEST_F(MapFactoryPopupTest, AnUnbuiltFactoryListsEveryBuildingRequirementWithDeliveredAndNeeded) {
    FillCatalog(RepeatingCatalog());
    store().SetInt("gm_point_sawmill_resources_logs", 4);
    Open();
    auto* popup = SceneManager::FindObjectOfType<MapBuildingPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(IsOpen("MapFactoryPopup"));
    EXPECT_EQ(Names(popup->importItems()), (std::vector<std::string>{"coal", "logs"}));
    // Each amount reads delivered, then needed. Nothing is stored for coal, which gives 0 of 2,
    // and 4 of the 5 logs are there.
    EXPECT_EQ(Amounts(popup->importItems()),
              (std::vector<std::string>{"<sprite=0> 0 / 2", "<sprite=0> 4 / 5"}));
    // Counts the live objects as well as the popup's own list, so a stray copy or a visible
    // template row would be noticed.
    EXPECT_EQ(UiFind::AllActive("MapBuildingPopup/logs").size(), 1u);
}

// A listener of the open that changes the stock (the tutorial tops the sawmill up) sees its change
// on the popup's rows, for the building popup and the factory popup alike.
TEST_F(MapFactoryPopupTest, AStockChangedByAListenerOfTheOpenIsWhatTheRowsShow) {
    // Stands in for a listener that changes the stock at the moment a popup opens. It writes to
    // the factory named by the event's key.
    struct TopUp {
        void Logs(std::string key) { PlayerData::factories[key].Resources().SetResource(ResourceType::Logs, 9); }
    } topUp;
    for (const bool built : {false, true}) {
        SCOPED_TRACE(built ? "the factory popup" : "the building popup");
        // The fixture has already been set up when the loop starts, so each pass takes it down
        // first and builds it again. The second popup thus starts without anything left from the
        // first, and the final TearDown still has one SetUp to match.
        TearDown();
        SetUp();
        FillCatalog(RepeatingCatalog());
        store().SetInt("gm_point_sawmill_built", built ? 1 : 0);
        store().SetInt("gm_point_sawmill_resources_logs", 4);
        OpenMap();
        auto& channel = built ? MapEvents::current->OnFactoryPopupOpen : MapEvents::current->OnBuildingPopupOpen;
        channel.Subscribe(&topUp, &TopUp::Logs);
        Play("tap sawmill");
        // The listener is a local object, so it has to be removed before it goes out of scope. The
        // rows are read only afterwards.
        channel.Unsubscribe(&topUp, &TopUp::Logs);
        if (built) {
            auto* popup = SceneManager::FindObjectOfType<MapFactoryPopup>();
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(Amounts(popup->importItems()), (std::vector<std::string>{"<sprite=0> 9", "<sprite=0> 0"}));
        } else {
            auto* popup = SceneManager::FindObjectOfType<MapBuildingPopup>();
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(Amounts(popup->importItems()),
                      (std::vector<std::string>{"<sprite=0> 0 / 2", "<sprite=0> 9 / 5"}));
        }
    }
}

TEST_F(MapFactoryPopupTest, ASuccessfulBuildReplacesTheBuildingPopupByTheFactoryPopupInOneStep) {
    LoadShippedCatalog();
    store().SetInt("gm_point_sawmill_resources_logs", 15);
    Open();
    ASSERT_TRUE(IsOpen("MapBuildingPopup"));
    watcher.seen.clear();
    Play("tap Build");
    EXPECT_TRUE(sawmill().IsBuilt());
    // The build costs 12 logs, so 15 leave 3.
    EXPECT_EQ(sawmill().Resources().Logs(), 3);
    EXPECT_FALSE(IsOpen("MapBuildingPopup"));
    ASSERT_TRUE(IsOpen("MapFactoryPopup"));
    EXPECT_EQ(SceneManager::FindObjectOfType<MapFactoryPopup>()->key(), "sawmill");
    // Both happened within the raise of the completed build.
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"factory open sawmill", "building close"}));
    // The factory popup now takes the trade clicks: the planks export enters the bay.
    Play("tap MapFactoryPopup/planks");
    EXPECT_EQ(PlayerData::point.Action(), LocationAction::Export);
    EXPECT_EQ(ApplicationManager::nextSceneName, "Location");
}

TEST_F(MapFactoryPopupTest, AFailedBuildLeavesTheBuildingPopupOpenAndUnchanged) {
    LoadShippedCatalog();
    // One log short of the 12 needed, the nearest amount that must still be refused.
    store().SetInt("gm_point_sawmill_resources_logs", 11);
    Open();
    auto* popup = SceneManager::FindObjectOfType<MapBuildingPopup>();
    // This is a copy of the list of pointers. Comparing it after the tap shows that the same row
    // objects are still there, not new ones with equal text.
    const auto before = popup->importItems();
    Play("tap Build");
    EXPECT_FALSE(sawmill().IsBuilt());
    EXPECT_EQ(sawmill().Resources().Logs(), 11);
    EXPECT_TRUE(IsOpen("MapBuildingPopup"));
    EXPECT_FALSE(IsOpen("MapFactoryPopup"));
    EXPECT_EQ(popup->importItems(), before);
    EXPECT_EQ(Amounts(popup->importItems()), std::vector<std::string>{"<sprite=0> 11 / 12"});
}

TEST_F(MapFactoryPopupTest, ABuildCompletedWithNoFactoryOpenedOpensNothing) {
    LoadShippedCatalog();
    store().SetInt("gm_point_sawmill_resources_logs", 15);
    OpenMap();
    // The build is called on the data directly, with the map open but no factory tapped. It
    // succeeds, yet there is no building popup to be replaced, so the factory popup must not
    // appear.
    PlayerData::factories["sawmill"].Build();
    EXPECT_TRUE(sawmill().IsBuilt());
    EXPECT_FALSE(IsOpen("MapFactoryPopup"));
    EXPECT_FALSE(IsOpen("MapBuildingPopup"));
}

TEST_F(MapFactoryPopupTest, ClosingEitherPopupRemovesItsCopies) {
    LoadShippedCatalog();
    Open();
    Play("tap MapBuildingPopup/Close");
    // Closing may leave the copies until the next update, so the search for them waits one step.
    Step();
    EXPECT_TRUE(UiFind::AllActive("logs").empty());
    // The built flag is written while the map is already open, and the next tap must lead to the
    // factory popup. The taps are two lines of one script.
    store().SetInt("gm_point_sawmill_built", 1);
    Play("tap sawmill\ntap MapFactoryPopup/Close");
    Step();
    // Logs are searched for in the whole scene and not under one popup, so a row left by either of
    // them would be found.
    EXPECT_TRUE(UiFind::AllActive("logs").empty());
    EXPECT_TRUE(UiFind::AllActive("planks").empty());
}

}  // namespace
