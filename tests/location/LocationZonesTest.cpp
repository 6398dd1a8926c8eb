/*
 * Puts the conveyor, the import zone and the loading area into a physics scene and checks what
 * each does to the bodies that touch it. Trigger volumes are built in code around the component
 * under test, while cargo, trucks and trailers come from the prefabs. Some tests let stepped
 * physics deliver the trigger callbacks; others call the handlers directly to fix the exact order
 * of entries and exits. Results are read from body motion, player stocks and the log of raised
 * events, which have to be reset between cases that share them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/GameData.h"
#include "location/ConveyorController.h"
#include "location/ImportController.h"
#include "location/LoadingPickupController.h"
#include "location/LocationFixture.h"
#include "platform/vehicle/VehiclePhysics.h"

namespace {

class LocationZonesTest : public LocationTest {
protected:
    // A static volume standing on the ground, with `T` on it.
    template <class T>
    T* Zone(const std::string& name, const Vector3& at, const Vector3& size, float yawDegrees = 0.0f) {
        // The position is the centre of the box, so a height of 0.5 placed at y 0.25 fills 0 to
        // 0.5. The component under test is added last, when the trigger volume is already
        // complete.
        GameObject* zone = GameObject::Create(name);
        zone->transform().SetPosition(at);
        zone->transform().SetEulerAngles({0.0f, yawDegrees, 0.0f});
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return zone->AddComponent<T>();
    }
    static GameObject* Unit(ResourceType type, const Vector3& at) {
        GameObject* unit = Resources::Instantiate(CargoObject::TemplatePath(EnumName(type)), at);
        unit->SetName(EnumName(type));
        return unit;
    }
    // The shipped catalog again, with one change to it.
    void RefillCatalog(const std::function<void(GameDataAssets&)>& change) {
        // The whole catalog is copied out before the reset, because the reset and the refill
        // replace the same tables these loops read. The change is applied to the copy, so it
        // reaches the game data only through FillCatalog.
        GameDataAssets assets;
        for (const auto& [key, entry] : GameData::sources) assets.sources.push_back({key, entry});
        for (const auto& [key, entry] : GameData::factories) assets.factories.push_back({key, entry});
        for (const auto& [type, entry] : GameData::resources) assets.resources.push_back(entry);
        for (const auto& [key, entry] : GameData::vehicles) assets.vehicles.push_back({key, entry});
        for (const auto& [key, entry] : GameData::trailers) assets.trailers.push_back({key, entry});
        change(assets);
        GameData::ResetForTests();
        FillCatalog(assets);
    }
};

// Sits on the same object as the belt and so receives the same trigger reports, which lets the
// test tell a belt that was never notified from one that chose not to move a unit.
class StayCount : public Component {
public:
    int stays = 0;
    void OnTriggerStay(Collider*) override { ++stays; }
};

// The belt sets each cargo unit's whole velocity every physics step while the unit lies in its
// volume. The volume is exactly the belt's solid top, so a unit resting on the belt only just
// reaches into it; a frictionless top shows the belt speed itself.
TEST_F(LocationZonesTest, TheConveyorCarriesDynamicCargoAlongOrAgainstItsForwardAxisAtItsSpeed) {
    GameObject* top = GameObject::Create("BeltTop");
    top->transform().SetPosition({0.0f, 0.25f, 0.0f});
    auto* surface = top->AddComponent<BoxCollider>();
    surface->SetSize({40.0f, 0.5f, 40.0f});
    surface->SetFriction(0.0f);
    // Yawed 90 degrees: the belt's forward axis is world +x.
    auto* belt = Zone<ConveyorController>("Conveyor", {0.0f, 0.25f, 0.0f}, {40.0f, 0.5f, 40.0f}, 90.0f);
    auto* stays = belt->gameObject()->AddComponent<StayCount>();
    // The expected movement is written in world x, so a different yaw convention is caught here
    // rather than as a wrong belt speed below.
    ASSERT_LT(glm::length(belt->transform()->forward() - Vector3(1.0f, 0.0f, 0.0f)), 1e-5f);

    struct Case {
        const char* name;
        bool reverse;
        bool kinematic;
        bool cargoTag;
        // Displacement in x during the measured second, so 2.0 also means a speed of 2 units per
        // second and can be compared with the body's velocity.
        float expectedDx;  // over one second
    };
    const Case cases[] = {
        {"forward", false, false, true, 2.0f},
        {"reversed", true, false, true, -2.0f},
        {"on the hook (kinematic)", true, true, true, 0.0f},
        {"not cargo", false, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One belt serves all the cases, and a reversal would otherwise carry over from the case
        // before.
        belt->_direction = 1;
        if (c.reverse) belt->EnableReverse();
        // A hook's unit hangs where it is put, here half into the belt.
        GameObject* unit = Unit(ResourceType::Logs, {0.0f, c.kinematic ? 0.5f : 0.8f, 0.0f});
        if (!c.cargoTag) unit->SetTag("Untagged");
        Rigidbody* body = unit->GetComponent<Rigidbody>();
        if (c.kinematic) body->SetIsKinematic(true);
        // A dynamic unit starts at y 0.8, above the belt's top at 0.5, and needs this time to drop
        // and settle. Measuring from the start would include the fall, when the belt does not yet
        // carry it.
        StepSeconds(0.3);
        const Vector3 from = unit->transform().position();
        // Cleared after settling, so that only the measured second counts. At 50 physics steps a
        // second the bound of 49 leaves room for one step at the edge.
        stays->stays = 0;
        StepSeconds(1.0);
        // Reported every physics step (50 a second), resting on the belt or not.
        EXPECT_GE(stays->stays, 49);
        const Vector3 moved = unit->transform().position() - from;
        EXPECT_NEAR(moved.x, c.expectedDx, 0.05f);
        EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
        // Velocity is compared only where the belt is expected to set it; the kinematic and
        // untagged units are judged by their position alone.
        if (!c.kinematic && c.cargoTag) {
            EXPECT_NEAR(body->velocity().x, c.expectedDx, 0.05f);
        }
        // The extra step lets the destruction take effect, so that the next unit lands on an empty
        // belt.
        GameObject::Destroy(unit);
        Step(1);
    }
}

TEST_F(LocationZonesTest, TheImportZoneCreditsTheUnitsOwnTypeByThePendingActionAndDestroysItAlways) {
    // Coal is sold for Skips in this catalog: a sale by hand pays in the price's own currency.
    RefillCatalog([](GameDataAssets& a) {
        for (ResourceGameData& r : a.resources)
            if (r.resourceType == ResourceType::Coal) r.sellPrice = Price{Currency::Skips, 7};
    });
    // The volume covers y 0 to 2 around the origin, so a unit created at y 1 is inside from the
    // start and enters on the next physics step without having to fall.
    auto* zone = Zone<ImportController>("ImportZone", {0.0f, 1.0f, 0.0f}, {3.0f, 2.0f, 3.0f});
    struct Case {
        const char* name;
        const char* location;
        LocationAction action;
        ResourceType pending;
        ResourceType unit;
        // Differences from the starting values set in the loop, not totals: a sale giving 2 * 25
        // coins is expected to end at 150 from 100.
        int coins, skips;  // changes
        int sawmillLogs, sawmillPlanks;
        int forestLogs;
    };
    // The pending type differs from the unit's own in the Planks import and the Coal sale, which
    // shows that the unit decides what is credited. Coins are doubled, 25 to 50, while the Coal
    // price of 7 Skips is paid once. During a purchase or an export the unit disappears and no
    // stock changes.
    const Case cases[] = {
        {"import Planks while Logs are pending", "sawmill", LocationAction::Import, ResourceType::Logs,
         ResourceType::Planks, 0, 0, 0, 1, 0},
        {"import Logs", "sawmill", LocationAction::Import, ResourceType::Logs, ResourceType::Logs, 0, 0, 1, 0,
         0},
        {"sell Logs (coins doubled)", "market", LocationAction::Sell, ResourceType::Logs, ResourceType::Logs,
         2 * 25, 0, 0, 0, 0},
        {"sell Coal priced in Skips", "market", LocationAction::Sell, ResourceType::Logs, ResourceType::Coal,
         0, 7, 0, 0, 0},
        {"dropped during a purchase", "forest", LocationAction::Purchase, ResourceType::Logs,
         ResourceType::Logs, 0, 0, 0, 0, 0},
        {"dropped during an export", "sawmill", LocationAction::Export, ResourceType::Planks,
         ResourceType::Planks, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Visit(c.location, c.action, c.pending);
        // Player data outlives a case, so every balance the checks read is put back to a known
        // value first.
        PlayerData::general.SetCoins(100);
        PlayerData::general.SetSkips(10);
        PlayerData::factories["sawmill"].Resources().SetLogs(10);
        PlayerData::factories["sawmill"].Resources().SetPlanks(10);
        PlayerData::sources["forest"].Resources().SetLogs(10);
        // The Ref turns empty once its object is destroyed, so it can still be tested after the
        // steps below; a plain pointer would dangle there.
        Ref<GameObject> unit = Unit(c.unit, {0.0f, 1.0f, 0.0f});
        // A second collider of the same unit enters with the first: still one unit taken.
        auto* second = unit->AddComponent<BoxCollider>();
        second->SetSize({0.3f, 0.3f, 0.3f});
        Step(3);
        EXPECT_FALSE(unit);
        EXPECT_EQ(PlayerData::general.Coins(), 100 + c.coins);
        EXPECT_EQ(PlayerData::general.Skips(), 10 + c.skips);
        EXPECT_EQ(PlayerData::factories["sawmill"].Resources().Logs(), 10 + c.sawmillLogs);
        EXPECT_EQ(PlayerData::factories["sawmill"].Resources().Planks(), 10 + c.sawmillPlanks);
        EXPECT_EQ(PlayerData::sources["forest"].Resources().Logs(), 10 + c.forestLogs);
    }

    // Units dropped one after another are each taken, though a new one may reuse a gone one's
    // memory; a collider that is not cargo is left alone.
    Visit("sawmill", LocationAction::Import, ResourceType::Logs);
    PlayerData::factories["sawmill"].Resources().SetLogs(0);
    // Each unit is gone before the next is made, which gives the allocator a chance to return the
    // same address. A zone that remembered taken units by bare address could skip some and end
    // below six.
    for (int i = 0; i < 6; ++i) {
        Unit(ResourceType::Logs, {0.0f, 1.0f, 0.0f});
        Step(3);
    }
    EXPECT_EQ(PlayerData::factories["sawmill"].Resources().Logs(), 6);
    GameObject* post = GameObject::Create("Post");
    post->AddComponent<BoxCollider>();
    // The handler is called directly, so the outcome depends on its own test for cargo and not on
    // whether physics reports this pair.
    zone->OnTriggerEnter(post->GetComponent<BoxCollider>());
    Step(1);
    EXPECT_FALSE(post->destroyPending());
    EXPECT_EQ(PlayerData::factories["sawmill"].Resources().Logs(), 6);
}

TEST_F(LocationZonesTest, TheLoadingAreaRaisesEnterForTheFirstVehiclePartAndExitWhenTheLastHasLeft) {
    GameObject* truck = Resources::Instantiate("App/Prefabs/Vehicles/mimas", {0.0f, 0.0f, 80.0f});
    GameObject* trailer =
        Resources::Instantiate("App/Prefabs/Trailers/trailer_timber_hitch_single", {0.0f, 0.0f, 60.0f});
    ASSERT_TRUE(truck && trailer);
    ASSERT_EQ(truck->tag(), "Vehicle");
    Collider* truckPart = truck->GetComponentInChildren<Collider>();
    const std::vector<Collider*> trailerParts = trailer->GetComponentsInChildren<Collider>();
    // Two different trailer parts are needed: the first enters and leaves, the second is used only
    // for an exit without an entry.
    ASSERT_GE(trailerParts.size(), 2u);
    GameObject* post = GameObject::Create("Post");
    Collider* notVehicle = post->AddComponent<BoxCollider>();

    // The area gets no collider of its own, so it hears only the calls made in the loop and
    // physics cannot add to the log.
    auto* area = GameObject::Create("LoadingArea")->AddComponent<LoadingPickupController>();
    struct Step_ {
        const char* what;
        bool enter;
        Collider* part;
        std::vector<std::string> raised;
    };
    const std::vector<std::string> kEnter{"LoadingAreaEnter"}, kExit{"LoadingAreaExit"}, kNone{};
    // The number of vehicle parts inside goes 1, 2, 1, 0 over the truck and trailer steps, and
    // events come only on reaching 1 from empty and on reaching 0. The post changes nothing either
    // way. An exit that finds the list empty raises the exit event again, even for a part that
    // never entered.
    const Step_ steps[] = {
        {"truck in", true, truckPart, kEnter},
        {"trailer in", true, trailerParts[0], kNone},
        {"something else in", true, notVehicle, kNone},
        {"truck out", false, truckPart, kNone},
        {"something else out", false, notVehicle, kNone},
        {"trailer out", false, trailerParts[0], kExit},
        {"a never-listed part out, list empty", false, trailerParts[1], kExit},
        {"trailer in again", true, trailerParts[0], kEnter},
    };
    for (const Step_& s : steps) {
        SCOPED_TRACE(s.what);
        // Cleared before each call, so that a step is compared only with what it raised itself.
        BayLog::events.clear();
        if (s.enter)
            area->OnTriggerEnter(s.part);
        else
            area->OnTriggerExit(s.part);
        EXPECT_EQ(BayLog::events, s.raised);
    }
}

// Through the physics: the whole truck and trailer, every collider of theirs, drive in and out.
TEST_F(LocationZonesTest, ATruckAndTrailerStandingInTheAreaRaiseEnterOnceAndExitOnceOnLeaving) {
    // The volume runs from z -15 to 15, so the truck at z 5 and the trailer at z -3 both stand in
    // it from the first step.
    Zone<LoadingPickupController>("LoadingArea", {0.0f, 2.0f, 0.0f}, {8.0f, 4.0f, 30.0f});
    GameObject* truck = Resources::Instantiate("App/Prefabs/Vehicles/mimas", {0.0f, 0.0f, 5.0f});
    GameObject* trailer =
        Resources::Instantiate("App/Prefabs/Trailers/trailer_timber_hitch_single", {0.0f, 0.0f, -3.0f});
    StepSeconds(0.5);
    EXPECT_EQ(BayLog::events, std::vector<std::string>{"LoadingAreaEnter"});
    // Far beyond the end at z 15. The trailer is still inside, so the log must keep its single
    // entry.
    truck->GetComponent<Rigidbody>()->SetPosition({0.0f, 0.2f, 60.0f});
    StepSeconds(0.3);
    EXPECT_EQ(BayLog::events.size(), 1u);
    // The body to move belongs to the first entry of the controller's trailer list. It is sent out
    // at the opposite end from the truck, so the two cannot meet.
    trailer->GetComponent<TrailerController>()->Trailers().at(0)->rigidbody()->SetPosition(
        {0.0f, 0.2f, -60.0f});
    StepSeconds(0.3);
    EXPECT_EQ(BayLog::events, (std::vector<std::string>{"LoadingAreaEnter", "LoadingAreaExit"}));
}

}  // namespace
