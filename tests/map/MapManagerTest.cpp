/*
 * Exercises the map's resource items, its template maps and its start of trips, mostly through the
 * event channels. Item tests build bare items and compare what a watcher heard; the others load
 * the Map scene and look at the static maps that loading it fills, or raise a trip event and
 * follow the stored destination into the World scene. The channels outlive the scene while the
 * template maps are refilled on each load, so several tests leave or reload the map to check both.
 */
#include "core/events/GameEvents.h"
#include "economy/GameData.h"
#include "map/MapSceneFixture.h"
#include "map/ResourceItems.h"
#include "platform/runtime/Lifecycle.h"

namespace {

// Writes one line per event into a single list, so one comparison checks the kind, the resource,
// the order and that nothing extra was raised.
struct BeginWatcher {
    std::vector<std::string> seen;
    void Purchase(const ResourceType& t) { seen.push_back("purchase " + EnumName(t)); }
    void Import(const ResourceType& t) { seen.push_back("import " + EnumName(t)); }
    void Export(const ResourceType& t) { seen.push_back("export " + EnumName(t)); }
    void Sell(const ResourceType& t) { seen.push_back("sell " + EnumName(t)); }
};

class MapManagerTest : public MapSceneTest {
protected:
    void SetUp() override {
        MapSceneTest::SetUp();
        LoadShippedCatalog();
    }
    // The channel holds the address of `watcher`, a member of this fixture, so the handlers must
    // come off before the fixture is destroyed. This also runs after tests that never called
    // Watch.
    void TearDown() override {
        if (MapEvents::current) {
            auto& m = *MapEvents::current;
            m.OnResourcePurchaseBegin.Unsubscribe(&watcher, &BeginWatcher::Purchase);
            m.OnResourceImportBegin.Unsubscribe(&watcher, &BeginWatcher::Import);
            m.OnResourceExportBegin.Unsubscribe(&watcher, &BeginWatcher::Export);
            m.OnResourceSellBegin.Unsubscribe(&watcher, &BeginWatcher::Sell);
        }
        MapSceneTest::TearDown();
    }
    // Needs MakeApp or OpenMap first: the channel is dereferenced without a null check.
    void Watch() {
        auto& m = *MapEvents::current;
        m.OnResourcePurchaseBegin.Subscribe(&watcher, &BeginWatcher::Purchase);
        m.OnResourceImportBegin.Subscribe(&watcher, &BeginWatcher::Import);
        m.OnResourceExportBegin.Subscribe(&watcher, &BeginWatcher::Export);
        m.OnResourceSellBegin.Subscribe(&watcher, &BeginWatcher::Sell);
    }
    // Builds an item of the chosen type on its own object, without the Map scene, so a test can
    // give it a name that no resource has.
    template <class Item>
    Item* MakeItem(const std::string& name) {
        Lifecycle::Scope scope;
        auto* item = GameObject::Create("item")->AddComponent<Item>();
        item->name = name;
        return item;
    }
    BeginWatcher watcher;
};

TEST_F(MapManagerTest, ItemsParseTheirNameIgnoringCaseAndAnUnknownNameRaisesNothing) {
    MakeApp();
    Watch();
    MakeItem<ResourcePurchaseItem>("logs")->Purchase();
    MakeItem<ResourcePurchaseItem>("LOGS")->Purchase();
    MakeItem<ResourceImportItem>("Coal")->Import();
    MakeItem<ResourceExportItem>("planks")->Export();
    MakeItem<ResourceSellItem>("iRoN")->Sell();
    // These last three names match no resource, so eight calls leave five entries. The "2" shows
    // that a number is not accepted as an enum value.
    MakeItem<ResourcePurchaseItem>("wood")->Purchase();
    MakeItem<ResourceSellItem>("")->Sell();
    MakeItem<ResourceSellItem>("2")->Sell();
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"purchase Logs", "purchase Logs", "import Coal",
                                                      "export Planks", "sell Iron"}));
}

TEST_F(MapManagerTest, EveryLoadOfTheMapReplacesTheTemplateMapsWithItsOwnTemplates) {
    OpenMap();
    // There is one template for each resource type, keyed by its lower-case name, so Logs is found
    // under "logs".
    ASSERT_EQ(MapManager::purchaseItems.size(), EnumMembers<ResourceType>::list.size());
    ResourcePurchaseItem* first = MapManager::purchaseItems.at("logs");
    EXPECT_EQ(first->name, "logs");
    EXPECT_FALSE(first->gameObject()->activeInHierarchy());  // templates stay out of sight
    for (const auto& [key, item] : MapManager::importItems) EXPECT_EQ(item->name, key);
    for (const auto& [key, item] : MapManager::exportItems) EXPECT_EQ(item->name, key);

    SceneManager::LoadScene("Map");
    Step(2);
    ResourcePurchaseItem* second = MapManager::purchaseItems.at("logs");
    // `first` belongs to the scene that was replaced, so only its address is compared here; it
    // must not be dereferenced any more.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->gameObject()->scene(), SceneManager::activeScene());
}

// Every resource the catalog produces, needs or makes has its template (the popups rely on it).
TEST_F(MapManagerTest, TheShippedCatalogsResourcesAllHaveTemplates) {
    OpenMap();
    // The kind of use decides the map: what a source produces is purchased, what a factory needs
    // for building or crafting is imported, and what a craft makes is exported.
    for (const auto& [key, source] : GameData::sources)
        EXPECT_TRUE(MapManager::purchaseItems.count(EnumLowerName(source.producedResource))) << key;
    for (const auto& [key, factory] : GameData::factories) {
        for (const auto& need : factory.buildingResources)
            EXPECT_TRUE(MapManager::importItems.count(EnumLowerName(need.type))) << key;
        for (const auto& craft : factory.crafts) {
            for (const auto& input : craft.import)
                EXPECT_TRUE(MapManager::importItems.count(EnumLowerName(input.type)));
            EXPECT_TRUE(MapManager::exportItems.count(EnumLowerName(craft.export_.type))) << key;
        }
    }
}

TEST_F(MapManagerTest, StartTripStoresTheDestinationBeforeTheWorldIsBuilt) {
    OpenMap();
    // The marker tells a World scene that was never built from one built with an empty
    // destination.
    std::string seenByWorld = "<not built>";
    // Replaces the World builder with one that copies the destination at the moment of building.
    // It has to come after OpenMap, which registers the program's own scenes.
    SceneManager::Register(
        "World", [&seenByWorld](Scene&) { seenByWorld = PlayerData::general.CurrentDestination(); });
    GameEvents::current->TripBegin(std::string("ironworks"));
    EXPECT_EQ(PlayerData::general.CurrentDestination(), "ironworks");
    EXPECT_TRUE(ApplicationManager::showAdWhileLoading);
    ASSERT_TRUE(StepUntil([] { return SceneManager::activeScene()->name() == "World"; }, 600));
    EXPECT_EQ(seenByWorld, "ironworks");
}

TEST_F(MapManagerTest, AnUnloadedMapNoLongerStartsTrips) {
    OpenMap();
    SceneManager::LoadScene("Loading");
    Step(1);
    // The event channel is still there after the map is gone, so a handler left subscribed would
    // be called for an unloaded scene. The count is taken before the event is raised, to show that
    // none remains.
    const size_t listeners = GameEvents::current->OnTripBegin.listenerCount();
    EXPECT_EQ(listeners, 0u);
    GameEvents::current->TripBegin(std::string("market"));
    EXPECT_EQ(PlayerData::general.CurrentDestination(), "forest");  // the default, untouched
}

}  // namespace
