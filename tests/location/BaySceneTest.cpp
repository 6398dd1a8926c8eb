#include <gtest/gtest.h>

#include "location/PointManager.h"
#include "location/BaySceneFixture.h"
#include "location/CargoController.h"
#include "location/CargoObject.h"
#include "location/ConveyorController.h"
#include "support/TutorialCargo.h"
#include "platform/runtime/Time.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Slider.h"
#include <cmath>

namespace {

// A built factory with every input in stock for forty units of its product.
void MakeFactory(const char* place) {
    FactoryData& factory = PlayerData::factories[place];
    factory.SetIsBuilt(true);
    factory.Resources().SetLogs(80);
    factory.Resources().SetPlanks(80);
    factory.Resources().SetCoal(80);
    factory.Resources().SetOre(80);
}

// Every bay with the tutorial's short train and the longest ones, as the bot plays it: the driver
// brings the train into the loading area, the loading button shows once the train stands there
// (tapped at once, its popups cover the pedals), the bay's own goods are loaded automatically
// (the market loads nothing: there the complete event stands in for a sequence), the player
// closes the popup, and the driver goes round the loop and out through the exit without having
// to back out of anything, every trailer body upright; the exit loads the map and leaves the
// position where it was.
TEST_F(BaySceneTest, EveryBayTakesAShortAndALongTrainIntoItsLoadingAreaLoadsItAndDrivesOutThroughItsExit) {
    struct Train {
        const char* truck;
        const char* format;  // the trailer key's end
    };
    struct Bay {
        const char* place;
        LocationAction action;
        ResourceType resource;
        const char* kind;  // the trailer kind that carries it; none where nothing is loaded
        void (*stock)(const char* place);
    };
    const Bay bays[] = {
        {"forest", LocationAction::Purchase, ResourceType::Logs, "timber",
         [](const char* p) { PlayerData::sources[p].Resources().SetLogs(40); }},
        {"sawmill", LocationAction::Export, ResourceType::Planks, "boards",
         [](const char* p) { MakeFactory(p); }},
        {"coal_mine", LocationAction::Purchase, ResourceType::Coal, "dump",
         [](const char* p) { PlayerData::sources[p].Resources().SetCoal(40); }},
        {"ore_mine", LocationAction::Purchase, ResourceType::Ore, "dump",
         [](const char* p) { PlayerData::sources[p].Resources().SetOre(40); }},
        {"ironworks", LocationAction::Export, ResourceType::Iron, "boards",
         [](const char* p) { MakeFactory(p); }},
        {"market", LocationAction::Purchase, ResourceType::Logs, nullptr, [](const char*) {}},
    };
    const Train trains[] = {{"mimas", "hitch_single"}, {"titan", "short_triple"}, {"titan", "long_short"}};
    BayDriver::closesLoadingPopup = false;
    for (const Bay& bay : bays)
        for (const Train& train : trains) {
            const std::string trailer = std::string("trailer_") + (bay.kind ? bay.kind : "timber") + "_" + train.format;
            SCOPED_TRACE(std::string(bay.place) + " " + train.truck + " " + trailer);
            BayVisit::Clear();
            Visit(bay.place, bay.action, bay.resource, train.truck, trailer);
            PlayerData::general.SetCoins(100000);
            for (int i = 1; i <= 3; ++i) PlayerData::cargo.SetItems("", i);  // the last visit's load
            bay.stock(bay.place);
            LoadBay();
            ASSERT_EQ(ActiveScene(), "Location");
            auto* manager = GameObject::Find("PointManager")->GetComponent<PointManager>();
            ASSERT_NE(manager->ActiveLocation(), nullptr);
            EXPECT_EQ(manager->ActiveLocation()->name, bay.place);
            // The trip's end unloads the bay (and its driver) in the frame that may also finish it.
            Ref<BayDriver> driver = GameObject::Find("BayDriver")->GetComponent<BayDriver>();
            int backUps = 0;
            auto* truck = BayVisit::truck->GetComponent<VehiclePhysics>();
            ASSERT_TRUE(StepUntil([] { return BayVisit::Count("LoadingAreaEnter") == 1; }, 60 * 60));
            ASSERT_TRUE(StepUntil([] { return Shown("loadingButton"); }, 60 * 60));
            EXPECT_LT(std::fabs(truck->speed()), 0.3f);
            EXPECT_EQ(BayVisit::Count("LoadingAreaExit"), 0);
            if (bay.kind) {
                Play("tap loadingButton\ntap SelectAutomatic\n");
                GameObject* control = UiFind::Control("PointLoadingPopup/slider");
                ASSERT_NE(control, nullptr);
                auto* slider = control->GetComponent<Slider>();
                const int units = static_cast<int>(slider->maxValue());
                EXPECT_GT(units, 0);
                Play("slide slider " + std::to_string(units) + "\ntap actionButton\n");
                ASSERT_TRUE(StepUntil([] { return BayVisit::Count("LoadingComplete") == 1; }, 60 * 60));
                EXPECT_EQ(BayVisit::bedsAtComplete.units, units);
                // The train stood through the sequence: every unit lies in its slot.
                EXPECT_LT(BayVisit::bedsAtComplete.worstSlotError, 0.05f);
                Play("tap PointLoadingPopup/Close\n");
            } else {
                // Parked in the area, the train stands still.
                const Vector3 parked = BayVisit::truck->transform().position();
                StepSeconds(2.0);
                EXPECT_LT(glm::distance(parked, BayVisit::truck->transform().position()), 0.05f);
                BayDriver::closesLoadingPopup = true;
                LocationEvents::current->LoadingComplete();
                BayDriver::closesLoadingPopup = false;
            }
            ASSERT_TRUE(StepUntil(
                [&] {
                    if (driver) backUps = driver->backUps();
                    return BayVisit::Count("TripFinish:exit") == 1 || backUps > 0;
                },
                60 * 90));
            EXPECT_EQ(backUps, 0);
            ASSERT_TRUE(StepUntil([] { return BayVisit::Count("TripFinish:exit") == 1; }, 60 * 90));
            EXPECT_EQ(BayVisit::Count("LoadingAreaExit"), 1);
            // Every trailer body came through the loop upright.
            EXPECT_GT(BayVisit::trailerUprightAtFinish, 0.95f);
            EXPECT_LE(BayVisit::trailerUprightAtFinish, 1.0f);
            ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Loading" || ActiveScene() == "Map"; }, 600));
            EXPECT_EQ(PlayerData::general.CurrentPosition(), bay.place);
        }
}

}  // namespace

namespace {

int Records(const std::string& cargo) { return static_cast<int>(std::count(cargo.begin(), cargo.end(), ';')); }

// The guided path's first trade as a player plays it: into the forest's loading area, automatic
// loading of five Logs, and out again.
TEST_F(BaySceneTest, FiveLogsBoughtAutomaticallyLieInTheirSlotsArePaidForAndLeaveWithTheTruck) {
    Visit("forest", LocationAction::Purchase, ResourceType::Logs);
    PlayerData::general.SetCoins(500);
    PlayerData::sources["forest"].Resources().SetLogs(12);
    LoadBay();
    ASSERT_TRUE(DriveIntoLoadingArea());
    Play("tap loadingButton\ntap SelectAutomatic\nslide slider 5\ntap actionButton\nwait 6\n");
    EXPECT_EQ(BayVisit::Count("LoadingComplete"), 1);
    // As the sequence completed, before the truck moved off.
    EXPECT_EQ(BayVisit::bedsAtComplete.units, 5);
    EXPECT_LT(BayVisit::bedsAtComplete.worstSlotError, 0.01f);
    EXPECT_EQ(PlayerData::sources["forest"].Resources().Logs(), 7);
    EXPECT_EQ(PlayerData::general.Coins(), 500 - 5 * 20);
    EXPECT_EQ(Records(PlayerData::cargo.GetItems(1)), 5);

    ASSERT_TRUE(DriveOut());
    EXPECT_EQ(Records(PlayerData::cargo.GetItems(1)), 5);
    EXPECT_TRUE(StepUntil([&] { return ActiveScene() == "Loading" || ActiveScene() == "Map"; }, 600));
    EXPECT_EQ(PlayerData::general.CurrentPosition(), "forest");
}

// Unloading at a factory and selling at the market, plain and with the rewarded video: the
// units leave the beds (and the save) one a second, and each is credited.
TEST_F(BaySceneTest, UnloadingCreditsTheFactoryOrPaysTheSellPriceDoubledByTheCoinRuleAndTheVideo) {
    struct Case {
        const char* place;
        LocationAction action;
        ResourceType resource;
        std::string cargo;
        const char* button;
        int units;
        int factoryGain;  // stock added at the place
        int coinsGain;
    };
    const Case cases[] = {
        {"sawmill", LocationAction::Import, ResourceType::Logs, TutorialLogs(), "actionButton", 5, 5, 0},
        {"sawmill", LocationAction::Import, ResourceType::Logs, TutorialLogs(), "adsButton", 5, 10, 0},
        // Planks sell at 80, credited doubled; the video doubles again.
        {"market", LocationAction::Sell, ResourceType::Planks, TutorialPlanks(), "actionButton", 4, 0, 4 * 160},
        {"market", LocationAction::Sell, ResourceType::Planks, TutorialPlanks(), "adsButton", 4, 0, 4 * 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " " + c.button);
        BayVisit::Clear();
        Visit(c.place, c.action, c.resource);
        PlayerData::cargo.SetItems(c.cargo, 1);
        PlayerData::general.SetCoins(100);
        PlayerData::factories["sawmill"].Resources().SetLogs(0);
        LoadBay();
        ASSERT_TRUE(DriveIntoLoadingArea());
        ASSERT_EQ(Trailers()->GetCargoAmount(), c.units);
        Play(std::string("tap loadingButton\ntap SelectAutomatic\nslide slider ") + std::to_string(c.units) + "\ntap " +
             c.button + "\nwait " + std::to_string(c.units + 1) + "\n");
        EXPECT_EQ(BayVisit::Count("UnloadingComplete"), 1);
        EXPECT_EQ(Trailers()->GetCargoAmount(), 0);
        EXPECT_EQ(PlayerData::cargo.GetItems(1), "");
        if (c.factoryGain) {
            EXPECT_EQ(PlayerData::factories[c.place].Resources().Logs(), c.factoryGain);
        }
        EXPECT_EQ(PlayerData::general.Coins(), 100 + c.coinsGain);
        ASSERT_TRUE(DriveOut());
        Step(5);
    }
}

// With no trailer there is nothing to load: the loading button says so, and once the notice is
// closed the driver leaves.
TEST_F(BaySceneTest, WithoutATrailerTheLoadingButtonOpensTheNoticeAndTheTruckLeavesAfterIt) {
    Visit("forest", LocationAction::Purchase, ResourceType::Logs, "mimas", "none");
    LoadBay();
    EXPECT_EQ(std::count(BayVisit::events.begin(), BayVisit::events.end(), "TrailerSpawned"), 0);
    ASSERT_TRUE(DriveIntoLoadingArea());
    Play("tap loadingButton\n");
    EXPECT_TRUE(Shown("PointTrailerPopup"));
    Play("tap PointTrailerPopup/Close\n");
    EXPECT_TRUE(DriveOut());
}

}  // namespace

namespace {

// The crane's side of the yard as content: a crane-mode purchase appears at the belt's head and
// rides to the crane end, where it waits; on a reversed belt a unit put down near the crane rides
// back past the head into the drop zone, which credits it by its own type.
TEST_F(BaySceneTest, TheBeltCarriesAPurchaseToTheCraneAndAReversedBeltDropsAUnitIntoTheDropZone) {
    Visit("forest", LocationAction::Purchase, ResourceType::Logs);
    PlayerData::sources["forest"].Resources().SetLogs(3);
    LoadBay(/*autodrive=*/false);
    auto* manager = GameObject::Find("PointManager")->GetComponent<PointManager>();
    const PointLocation* bay = manager->ActiveLocation();
    ASSERT_NE(bay, nullptr);
    manager->PurchaseResource();
    EXPECT_EQ(PlayerData::sources["forest"].Resources().Logs(), 2);
    GameObject* unit = GameObject::Find("Logs");
    ASSERT_NE(unit, nullptr);
    const Vector3 belt = bay->conveyor->transform()->forward();
    const float start = glm::dot(unit->transform().position(), belt);
    StepSeconds(8.0);
    const float end = glm::dot(unit->transform().position(), belt);
    // It rode toward the crane and waits there, held on the belt by the end stop.
    EXPECT_GT(end - start, 2.0f);
    StepSeconds(1.0);
    EXPECT_NEAR(glm::dot(unit->transform().position(), belt), end, 0.01f);
    EXPECT_GT(unit->transform().position().y, 0.9f);

    BayVisit::Clear();
    Visit("sawmill", LocationAction::Import, ResourceType::Logs);
    PlayerData::factories["sawmill"].Resources().SetPlanks(0);
    LoadBay(/*autodrive=*/false);
    manager = GameObject::Find("PointManager")->GetComponent<PointManager>();
    bay = manager->ActiveLocation();
    EXPECT_EQ(bay->conveyor->Direction(), -1);
    // A Planks unit (not the pending Logs) put down on the belt's crane end: the bundle hangs
    // 0.65 m below its pivot and is 0.8 m high, and the belt's top is 1 m up.
    const Vector3 craneEnd = bay->conveyor->transform()->position() + bay->conveyor->transform()->forward() * 2.5f +
                             Vector3(0.0f, 2.1f, 0.0f);
    GameObject* planks = CargoObject::Spawn("Planks", nullptr);
    ASSERT_NE(planks, nullptr);
    planks->transform().SetPosition(craneEnd);
    ASSERT_TRUE(StepUntil([] { return PlayerData::factories["sawmill"].Resources().Planks() == 1; }, 60 * 15));
    Step(2);
    EXPECT_EQ(GameObject::Find("Planks"), nullptr);
    EXPECT_EQ(PlayerData::factories["sawmill"].Resources().Logs(), 0);
}

}  // namespace

namespace {

// The pause popup opens in the bay as in the World (Escape here, the button and start alike):
// game time and the truck stand still while it is open, and Resume lets both go on.
TEST_F(BaySceneTest, EscapeInTheBayPausesGameTimeAndTheTruckUntilResumed) {
    Visit("forest", LocationAction::Purchase, ResourceType::Logs);
    LoadBay();
    StepSeconds(2.0);  // the driver is on its way into the loading area
    Play("key Escape\n");
    EXPECT_TRUE(Shown("GamePausePopup"));
    const double time = Time::timeAsDouble();
    const Vector3 at = BayVisit::truck->transform().position();
    Step(120);
    EXPECT_EQ(Time::timeAsDouble(), time);
    EXPECT_LT(glm::distance(at, BayVisit::truck->transform().position()), 1e-4f);
    Play("tap GamePausePopup/Close\n");
    EXPECT_FALSE(Shown("GamePausePopup"));
    EXPECT_TRUE(DriveIntoLoadingArea());
}

}  // namespace

namespace {

// Something across the lane on the way out: the driver pushes against it with the gas held
// until it gives up on getting further, backs away from it and drives at it again.
TEST_F(BaySceneTest, TheDriverBacksAwayFromWhatItPushesAgainstAndTriesAgain) {
    Visit("forest", LocationAction::Purchase, ResourceType::Logs);
    LoadBay();
    ASSERT_TRUE(DriveIntoLoadingArea());
    auto* driver = GameObject::Find("BayDriver")->GetComponent<BayDriver>();
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition(Vector3(-8.0f, 1.5f, 27.0f));
    wall->AddComponent<BoxCollider>()->SetSize({14.0f, 3.0f, 1.0f});
    LocationEvents::current->LoadingComplete();
    ASSERT_TRUE(StepUntil([&] { return driver->backUps() == 1; }, 60 * 30));
    EXPECT_EQ(BayVisit::Count("TripFinish:exit"), 0);
    const float stuckAt = BayVisit::truck->transform().position().z;
    EXPECT_GT(stuckAt, 20.0f);
    StepSeconds(driver->backUpSeconds);
    EXPECT_LT(BayVisit::truck->transform().position().z, stuckAt - 1.0f);
    // On again, and against the wall again.
    ASSERT_TRUE(StepUntil([&] { return driver->backUps() == 2; }, 60 * 30));
    EXPECT_GT(BayVisit::truck->transform().position().z, stuckAt - 1.0f);
}

}  // namespace
