/*
 * Checks a loading bay run by PointManager, from its setup to the drive out. A test sets the
 * player's choices, builds a bay from hand-made variants and steps once; only then does it read
 * the chosen variant, the conveyor direction or the spawned vehicles. The truck and trailer arrive
 * through spawn events, whose handlers keep them in static state that the fixture clears. Later
 * tests press the crane buttons and compare stock, coins and objects tagged Cargo, and the last
 * one feeds in broken bays. Tests that rebuild the bay per case destroy the old one and step
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "location/ConveyorController.h"
#include "location/LocationFixture.h"
#include "location/PointManager.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/SceneManager.h"
#include "world/PointController.h"

namespace {

// The spawned objects, and their poses when announced (the physics moves them afterwards).
struct Spawned {
    // These are static because the handlers below are plain functions with no object to hold
    // state. The values therefore outlive a test: SetUp clears both refs, while the poses keep
    // their old numbers and mean something only once the matching ref is set.
    static inline Ref<GameObject> truck, trailer;
    static inline Vector3 truckAt{0.0f}, trailerAt{0.0f};
    static inline Quaternion truckTurn, trailerTurn;
    static void Truck(GameObject* o) {
        truck = o;
        truckAt = o->transform().position();
        truckTurn = o->transform().rotation();
    }
    static void Trailer(GameObject* o) {
        trailer = o;
        trailerAt = o->transform().position();
        trailerTurn = o->transform().rotation();
    }
};

class PointManagerTest : public LocationTest {
protected:
    // The base fixture is set up first, since the rest uses the event hub and the player data. The
    // truck and trailer chosen here are defaults; a test that wants others must change them before
    // the first Step after MakeBay, as that step does the spawning.
    void SetUp() override {
        LocationTest::SetUp();
        Spawned::truck = nullptr;
        Spawned::trailer = nullptr;
        GameEvents::current->OnVehicleSpawned.Subscribe(&Spawned::Truck);
        GameEvents::current->OnTrailerSpawned.Subscribe(&Spawned::Trailer);
        PlayerData::general.SetSelectedVehicle("mimas");
        PlayerData::general.SetSelectedTrailer("trailer_timber_hitch_single");
    }

    // The object gets its parent before its pose, so `local` and `yaw` are relative to that parent
    // and move along with the variant's origin.
    static GameObject* Child(GameObject* parent, const std::string& name, const Vector3& local,
                             float yaw = 0.0f) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().SetLocalPosition(local);
        o->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        return o;
    }
    // One bay variant, everything in it offset from `origin`; variants lie far apart.
    static PointLocation Variant(const std::string& name, const Vector3& origin) {
        PointLocation v;
        v.name = name;
        v.root = GameObject::Create("Variant_" + name);
        // The root is placed before the children are added. With only an offset and no turn on the
        // root, a child's world position is simply origin plus local: the crane spawn of a variant
        // at x 200 stands at x 206.
        v.root->transform().SetPosition(origin);
        // The spawn points have different yaws, 30 for the crane, 15 for the cargo and 180 for the
        // vehicles, so an object that took its position from the right point but its rotation from
        // elsewhere still fails the comparison.
        v.craneSpawnPoint = &Child(v.root, "CraneSpawn", {6.0f, 0.0f, 4.0f}, 30.0f)->transform();
        v.cargoSpawnPoint = &Child(v.root, "CargoSpawn", {3.0f, 1.0f, 2.0f}, 15.0f)->transform();
        v.conveyor = Child(v.root, "Conveyor", {3.0f, 0.5f, 0.0f})->AddComponent<ConveyorController>();
        GameObject* exit = Child(v.root, "ExitPoint", {0.0f, 1.0f, -40.0f});
        v.exitPoint = exit->AddComponent<PointController>();
        // The exit's name is built from the variant's, for example "forest_exit", and so never
        // equals the location itself. The exit test relies on that difference.
        v.exitPoint->name = name + "_exit";
        v.exitPoint->vehicleSpawnPoint =
            &Child(v.root, "VehicleSpawn", {0.0f, 0.0f, -20.0f}, 180.0f)->transform();
        v.exitPoint->trailerSpawnPoint =
            &Child(v.root, "TrailerSpawn", {0.0f, 0.0f, -11.0f}, 180.0f)->transform();
        return v;
    }
    // The manager's fields are filled right after AddComponent and before any Step, because the
    // tests expect the bay to be ready after one Step. A caller must not expect an index, a
    // spawned truck or a conveyor direction before then. Without `withCrane` the crane pointer is
    // left as the component made it, which the faulty-bay test uses.
    PointManager* MakeBay(std::vector<PointLocation> variants, bool withCrane = true) {
        auto* manager = GameObject::Create("PointManager")->AddComponent<PointManager>();
        manager->_locations = std::move(variants);
        if (withCrane) manager->_crane = &GameObject::Create("Crane")->transform();
        return manager;
    }
    // "forest" appears twice on purpose, at indexes 1 and 3, to show which of two matching
    // variants wins. The roots are 200 apart, so a pose taken from the wrong variant is far
    // outside the tolerance.
    static std::vector<PointLocation> FourVariants() {
        return {Variant("sawmill", {0.0f, 0.0f, 0.0f}), Variant("forest", {200.0f, 0.0f, 0.0f}),
                Variant("ore_mine", {400.0f, 0.0f, 0.0f}), Variant("forest", {600.0f, 0.0f, 0.0f})};
    }
    // Adds the distance in position to a rotation term that is 0 for equal unit quaternions and
    // grows to 1 at a half turn. The absolute value is needed because q and -q are the same
    // rotation, with a dot product of -1. One small bound on the sum therefore limits both parts.
    static float Apart(const Transform& a, const Transform& b) {
        return glm::length(a.position() - b.position()) +
               (1.0f - std::abs(glm::dot(a.rotation(), b.rotation())));
    }
    // Matches a fragment anywhere in a logged line, so tests can name the telling part of a
    // message without fixing its full wording.
    bool LoggedPart(const std::string& part) const {
        for (const std::string& line : logLines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PointManagerTest, TheLastVariantOfThePositionIsSetUpAndTheTruckAndTrailerStartAtItsExit) {
    struct Case {
        const char* location;
        int index;
    };
    // "forest" matches indexes 1 and 3 and must give 3, the last match. "ore_mine" and "sawmill"
    // match once. "market" matches nothing and must fall back to index 0.
    for (const Case c : {Case{"forest", 3}, Case{"ore_mine", 2}, Case{"sawmill", 0}, Case{"market", 0}}) {
        SCOPED_TRACE(c.location);
        Visit(c.location, LocationAction::Purchase, ResourceType::Logs);
        // The spawn log is shared by all four cases. Left uncleared, the second case would compare
        // four entries with the expected two.
        BayLog::spawns.clear();
        PointManager* bay = MakeBay(FourVariants());
        Step(1);
        EXPECT_EQ(bay->Index(), c.index);
        // Compares addresses: the active location has to be the element inside the bay's own
        // vector, not a copy of it. The assert also guards the lines below, which index the vector
        // with the expected value.
        ASSERT_EQ(bay->ActiveLocation(), &bay->_locations[c.index]);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(bay->_locations[i].root->activeSelf(), i == c.index) << i;
        const PointLocation& active = bay->_locations[c.index];
        EXPECT_LT(Apart(*bay->_crane, *active.craneSpawnPoint), 1e-4f);
        // The order counts as well as the content: the truck is announced before the trailer.
        EXPECT_EQ(BayLog::spawns, (std::vector<std::string>{"VehicleSpawned", "TrailerSpawned"}));
        ASSERT_TRUE(Spawned::truck && Spawned::trailer);
        const Transform& truckSpawn = *active.exitPoint->vehicleSpawnPoint;
        const Transform& trailerSpawn = *active.exitPoint->trailerSpawnPoint;
        // Checks the poses captured in the handlers, not the live transforms, because physics has
        // had a step in which to move the vehicles. The crane is compared live above.
        EXPECT_LT(glm::length(Spawned::truckAt - truckSpawn.position()), 1e-4f);
        EXPECT_GT(std::abs(glm::dot(Spawned::truckTurn, truckSpawn.rotation())), 1.0f - 1e-5f);
        EXPECT_LT(glm::length(Spawned::trailerAt - trailerSpawn.position()), 1e-4f);
        EXPECT_GT(std::abs(glm::dot(Spawned::trailerTurn, trailerSpawn.rotation())), 1.0f - 1e-5f);
        EXPECT_EQ(Spawned::truck->parent(), nullptr);
        // The old bay must be gone before the next case builds one, or two managers would react to
        // the same events and two sets of vehicles would share an exit. The Step afterwards lets
        // the destruction take effect.
        for (auto& v : bay->_locations) GameObject::Destroy(v.root);
        GameObject::Destroy(Spawned::truck.get());
        GameObject::Destroy(Spawned::trailer.get());
        GameObject::Destroy(&bay->_crane->gameObject());
        GameObject::Destroy(bay->gameObject());
        Step(1);
    }
}

TEST_F(PointManagerTest, TheConveyorRunsBackwardsForAnImportOrASaleOnly) {
    struct Case {
        LocationAction action;
        int direction;
    };
    for (const Case c : {Case{LocationAction::Purchase, 1}, Case{LocationAction::Import, -1},
                         Case{LocationAction::Export, 1}, Case{LocationAction::Sell, -1}}) {
        SCOPED_TRACE(EnumName(c.action));
        Visit("sawmill", c.action, ResourceType::Logs);
        // With no trailer chosen, the truck is the only vehicle each case has to clean up. The
        // line stands after Visit and before MakeBay, so it is the selection in force when the bay
        // spawns.
        PlayerData::general.SetSelectedTrailer("none");
        PointManager* bay = MakeBay(FourVariants());
        Step(1);
        EXPECT_EQ(bay->_locations[0].conveyor->Direction(), c.direction);
        // Only the active variant may be turned round. Index 1 is inactive here and keeps
        // direction 1 even in the Import and Sell cases, where index 0 runs at -1.
        EXPECT_EQ(bay->_locations[1].conveyor->Direction(), 1);
        for (auto& v : bay->_locations) GameObject::Destroy(v.root);
        GameObject::Destroy(Spawned::truck.get());
        GameObject::Destroy(bay->gameObject());
        Step(1);
    }
}

TEST_F(PointManagerTest, WithoutATrailerOnlyTheTruckIsSpawnedAndTheBayHasNoActiveTrailer) {
    PlayerData::general.SetSelectedTrailer("none");
    MakeManager();
    MakeBay(FourVariants());
    Step(1);
    EXPECT_EQ(BayLog::spawns, std::vector<std::string>{"VehicleSpawned"});
    EXPECT_FALSE(Spawned::trailer);
    // "none" is no template to look for.
    EXPECT_FALSE(LoggedPart("no template at"));
    EXPECT_EQ(LoadingManager::ActiveTrailer(), nullptr);
}

// The bay's parts together: the set spawned at the exit is the one the automatic loading fills.
TEST_F(PointManagerTest, TheSpawnedTrailerBecomesTheActiveTrailerOfTheBayAndIsLoaded) {
    MakeManager();
    MakeBay(FourVariants());
    Step(1);
    ASSERT_TRUE(Spawned::trailer);
    TrailerController* set = Spawned::trailer->GetComponent<TrailerController>();
    EXPECT_EQ(LoadingManager::ActiveTrailer(), set);
    // Time for the truck and trailer to come to rest after spawning, before the loading is
    // started.
    StepSeconds(2.0);
    PlayerData::general.SetCoins(1000);
    PlayerData::sources["forest"].Resources().SetLogs(10);
    LocationEvents::current->ClickStartLoading(2);
    StepSeconds(2.1);
    // The waiting time has to cover the whole automatic sequence, since both the begin and the
    // complete event are expected by now.
    EXPECT_EQ(BayLog::events, (std::vector<std::string>{"LoadingBegin", "LoadingComplete"}));
    EXPECT_EQ(set->GetCargoAmount(), 2);
    EXPECT_EQ(Stored(1), 2u);
    // Automatic loading charges for what it loads: 2 units at 20 take 40 from 1000 and leave 960.
    // The crane purchase in the next test leaves the coins alone.
    EXPECT_EQ(PlayerData::general.Coins(), 1000 - 2 * 20);
}

TEST_F(PointManagerTest, ACraneModePurchaseTakesOneUnitOfStockPerPressAndPutsItAtTheConveyorHead) {
    Visit("forest", LocationAction::Purchase, ResourceType::Logs);
    PointManager* bay = MakeBay(FourVariants());
    Step(1);
    PlayerData::general.SetCoins(500);
    ResourcesData& stock = PlayerData::sources["forest"].Resources();
    const Transform& head = *bay->ActiveLocation()->cargoSpawnPoint;
    struct Press {
        int stockBefore, stockAfter;
        size_t units;
    };
    // Stock 0 does nothing; stock 1 gives one unit and leaves 0; every further press with stock
    // left gives one more, whatever lies on the trailer.
    stock.SetLogs(0);
    // The stock is set afresh before every press, while `units` is a running total of all cargo in
    // the scene. The fourth press, for example, starts with stock 2, leaves 1 and brings the total
    // from 1 to 2.
    for (const Press p : {Press{0, 0, 0}, Press{1, 0, 1}, Press{0, 0, 1}, Press{2, 1, 2}, Press{1, 0, 3}}) {
        SCOPED_TRACE(p.stockBefore);
        stock.SetLogs(p.stockBefore);
        bay->PurchaseResource();
        EXPECT_EQ(stock.Logs(), p.stockAfter);
        std::vector<GameObject*> units;
        for (Rigidbody* rb : SceneManager::FindObjectsOfType<Rigidbody>())
            if (rb->gameObject()->CompareTag("Cargo")) units.push_back(rb->gameObject());
        ASSERT_EQ(units.size(), p.units);
        if (p.stockBefore > 0) {
            // The newest unit is taken to be the last one the search returns. If that order
            // changed, the pose check below would look at a unit that was already moved aside and
            // fail.
            GameObject* fresh = units.back();
            EXPECT_EQ(fresh->name(), "Logs");
            EXPECT_EQ(fresh->parent(), nullptr);
            EXPECT_LT(Apart(fresh->transform(), head), 1e-4f);
            // Out of the way of the next one.
            fresh->GetComponent<Rigidbody>()->SetPosition({450.0f, 1.0f, 50.0f + 3.0f * p.units});
        }
    }
    // Taking stock in crane mode costs nothing at the moment of the press; after three units the
    // balance is still 500.
    EXPECT_EQ(PlayerData::general.Coins(), 500);
}

TEST_F(PointManagerTest, ACraneModeExportConsumesOneCraftsInputsPerPressWhileTheStockAllowsIt) {
    struct Case {
        const char* location;
        ResourceType product;
        std::vector<std::pair<ResourceType, int>> stockBefore;
        std::vector<std::pair<ResourceType, int>> afterOne;
        int presses;
        int units;
    };
    // One planks craft uses 2 logs, so 3 logs allow one unit and the two further presses do
    // nothing. One iron craft uses 2 ore and 1 coal: 5 and 2 go to 3 and 1, then to 1 and 0, and
    // the remaining two of four presses are refused. With a single log, not even the first craft
    // is possible and the log must stay.
    const Case cases[] = {
        {"sawmill", ResourceType::Planks, {{ResourceType::Logs, 3}}, {{ResourceType::Logs, 1}}, 3, 1},
        {"ironworks",
         ResourceType::Iron,
         {{ResourceType::Ore, 5}, {ResourceType::Coal, 2}},
         {{ResourceType::Ore, 3}, {ResourceType::Coal, 1}},
         1,
         1},
        {"ironworks",
         ResourceType::Iron,
         {{ResourceType::Ore, 5}, {ResourceType::Coal, 2}},
         {{ResourceType::Ore, 3}, {ResourceType::Coal, 1}},
         4,
         2},
        {"sawmill", ResourceType::Planks, {{ResourceType::Logs, 1}}, {{ResourceType::Logs, 1}}, 2, 0},
    };
    PlayerData::general.SetSelectedTrailer("none");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.location) + " x" + std::to_string(c.presses));
        Visit(c.location, LocationAction::Export, c.product);
        PointManager* bay = MakeBay({Variant(c.location, {0.0f, 0.0f, 0.0f})});
        Step(1);
        ResourcesData& stock = PlayerData::factories[c.location].Resources();
        for (auto [type, amount] : c.stockBefore) stock.SetResource(type, amount);
        // The stock check after the first export covers this press too: anything it took would
        // show up there as a wrong amount.
        bay->PurchaseResource();  // not a source: nothing
        bay->ExportResource();
        for (auto [type, amount] : c.afterOne) EXPECT_EQ(stock.GetResource(type), amount) << EnumName(type);
        // Starts at 1 because the first of the `presses` was already made above, where the stock
        // after exactly one craft could be checked.
        for (int i = 1; i < c.presses; ++i) bay->ExportResource();
        int units = 0;
        for (Rigidbody* rb : SceneManager::FindObjectsOfType<Rigidbody>())
            if (rb->gameObject()->CompareTag("Cargo") && !rb->gameObject()->destroyPending()) {
                EXPECT_EQ(rb->gameObject()->name(), EnumName(c.product));
                ++units;
                GameObject::Destroy(rb->gameObject());
            }
        // Counts units, not accepted presses, so a craft that used up its inputs without producing
        // an object would be noticed, as would an object made without inputs.
        EXPECT_EQ(units, c.units);
        GameObject::Destroy(bay->_locations[0].root);
        GameObject::Destroy(Spawned::truck.get());
        GameObject::Destroy(bay->gameObject());
        Step(1);
    }
}

TEST_F(PointManagerTest, ReachingTheExitLoadsTheMapWhateverTheExitIsCalled) {
    // Both scenes are registered with empty builders, so that a change to the map has scenes to
    // refer to without building their real content.
    SceneManager::Register("Map", [](Scene&) {});
    SceneManager::Register("Loading", [](Scene&) {});
    PointManager* bay = MakeBay(FourVariants());
    Step(1);
    ASSERT_TRUE(Spawned::truck);
    // The truck's cab carries the "Player" tag the exit point reacts to.
    Collider* cab = nullptr;
    for (Collider* c : Spawned::truck->GetComponentsInChildren<Collider>())
        if (c->gameObject()->CompareTag("Player")) cab = c;
    ASSERT_NE(cab, nullptr);
    // The trigger is called directly with the cab, which spares the test the drive to the exit but
    // still runs the path from the exit point to the manager.
    bay->ActiveLocation()->exitPoint->OnTriggerEnter(cab);
    EXPECT_EQ(ApplicationManager::nextSceneName, "Map");
    EXPECT_FALSE(ApplicationManager::showAdWhileLoading);
    // Finishing the trip leaves the player's position at the bay: it stays "forest" and does not
    // become "forest_exit".
    EXPECT_EQ(PlayerData::general.CurrentPosition(), "forest");

    // Disabled, the manager no longer listens.
    ApplicationManager::ResetForTests();
    bay->SetEnabled(false);
    // Raises the trip event by hand with the name of the active exit. After the reset above, a
    // scene name could only come from a manager that still reacts.
    GameEvents::current->TripFinish("forest_exit");
    EXPECT_EQ(ApplicationManager::nextSceneName, "");
}

// Faults of the authored bay or of the save are logged and survived: the player keeps a truck
// where one can be made, and no stock is taken for a unit that cannot appear.
TEST_F(PointManagerTest, AFaultyBayIsLoggedAndSurvivedWithoutTakingStockForNothing) {
    // `errors` holds fragments that must each appear in the log, and `truck` says whether a truck
    // is expected in spite of the fault. `variants` is a function, so the objects of a bay are
    // created only when its case runs and not all together when the table is built.
    struct Case {
        const char* name;
        std::function<std::vector<PointLocation>()> variants;
        bool crane;
        const char* vehicle;
        const char* location;
        LocationAction action;
        std::vector<const char*> errors;
        bool truck;
    };
    // The table goes from a bay with nothing in it, through single missing parts, to sound bays
    // with a bad save: an unknown vehicle, or an action that the location does not support. Only
    // the unknown vehicle leaves the player without a truck; missing spawn points put it at the
    // origin instead.
    const Case cases[] = {
        {"no variants",
         [] { return std::vector<PointLocation>{}; },
         true,
         "mimas",
         "forest",
         LocationAction::Purchase,
         {"The loading bay has no variants", "the truck starts at the origin",
          "the trailer starts at the origin", "no cargo spawn point; nothing taken"},
         true},
        {"an empty variant",
         [] {
             PointLocation v;
             v.name = "forest";
             return std::vector<PointLocation>{v};
         },
         false,
         "mimas",
         "forest",
         LocationAction::Purchase,
         {"has no root", "The loading bay has no crane rig", "the truck starts at the origin",
          "no cargo spawn point; nothing taken"},
         true},
        {"no conveyor to reverse",
         [] {
             PointLocation v = Variant("market", {});
             v.conveyor = nullptr;
             v.craneSpawnPoint = nullptr;
             return std::vector<PointLocation>{v};
         },
         true,
         "mimas",
         "market",
         LocationAction::Sell,
         {"has no conveyor to reverse", "has no crane spawn point"},
         true},
        {"an unknown truck",
         [] { return std::vector<PointLocation>{Variant("market", {})}; },
         true,
         "nosuch",
         "market",
         LocationAction::Sell,
         {"no template at \"App/Prefabs/Vehicles/nosuch\""},
         false},
        {"a purchase where there is no source",
         [] { return std::vector<PointLocation>{Variant("market", {})}; },
         true,
         "mimas",
         "market",
         LocationAction::Purchase,
         {"There is no source \"market\""},
         true},
        {"an export where there is no factory",
         [] { return std::vector<PointLocation>{Variant("forest", {})}; },
         true,
         "mimas",
         "forest",
         LocationAction::Export,
         {"There is no factory \"forest\""},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so that the unknown truck, which is never announced, cannot be mistaken
        // for the truck of the case before it.
        Spawned::truck = nullptr;
        Visit(c.location, c.action, ResourceType::Logs);
        PlayerData::general.SetSelectedVehicle(c.vehicle);
        PlayerData::general.SetSelectedTrailer("trailer_timber_hitch_single");
        // Five logs are in stock for every case, so a purchase that fails for lack of a spawn
        // point fails for that reason and not because the source is empty. The same five must be
        // there afterwards.
        PlayerData::sources["forest"].Resources().SetLogs(5);
        PointManager* bay = MakeBay(c.variants(), c.crane);
        Step(1);
        // The crane view offers each button only for its own action.
        if (c.action != LocationAction::Export) bay->PurchaseResource();
        // The two conditions let Purchase press only the first button and Export only the second,
        // while Sell presses both.
        if (c.action != LocationAction::Purchase) bay->ExportResource();
        for (const char* error : c.errors) EXPECT_TRUE(LoggedPart(error)) << error;
        EXPECT_EQ(static_cast<bool>(Spawned::truck), c.truck);
        EXPECT_EQ(PlayerData::sources["forest"].Resources().Logs(), 5);
        for (Rigidbody* rb : SceneManager::FindObjectsOfType<Rigidbody>(true))
            if (rb->gameObject()->CompareTag("Cargo")) ADD_FAILURE() << "a unit appeared";
        for (GameObject* o : {Spawned::truck.get(), Spawned::trailer.get(), bay->gameObject()})
            if (o) GameObject::Destroy(o);
        // The empty variant has no root, so each root is checked before it is destroyed. The
        // vehicles above are checked for the same reason.
        for (auto& v : bay->_locations)
            if (v.root) GameObject::Destroy(v.root);
        Step(1);
    }
}

}  // namespace
