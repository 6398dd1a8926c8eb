/*
 * Checks how a trailer's cargo bed turns a saved string into units and writes it back, by stepping
 * real physics and comparing three views: the bed's children, its Cargo() list and the string in
 * PlayerData. A typical test stores a string, spawns a trailer, which restores the units as
 * children at once, and then steps until the bed has listed them. The string has to be in place
 * before the spawn, and the list must not be read before the steps. PlayerData and the event
 * singletons are shared by everything in a test, so loops destroy the trailer and step before the
 * next case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/templates/Templates.h"
#include "core/events/GameEvents.h"
#include "core/events/InputEvents.h"
#include "core/events/LocationEvents.h"
#include "location/CargoController.h"
#include "location/CargoFormat.h"
#include "location/CargoObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "save/PlayerData.h"
#include "support/TestRuntime.h"
#include "world/TrailerController.h"
#include "support/TutorialCargo.h"

namespace {

// One record at a bed-local position with no rotation. The separator is left out on purpose:
// callers add it, because a record counts only once a ";" closes it.
std::string Record(const std::string& name, float x, float y, float z) {
    return CargoFormat::WriteRecord(Cargo(name, {x, y, z}, math::Identity()));
}

// Provides the event singletons, a floor and a pending Import, so a test that wants snapping has
// to set Purchase or Export itself before it spawns the trailer.
class CargoControllerTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        GameObject* app = GameObject::Create("App");
        app->AddComponent<GameEvents>();
        app->AddComponent<InputEvents>();
        events = app->AddComponent<LocationEvents>();
        // InputEvents::current is used unchecked, so this has to come after the component is added
        // above.
        InputEvents::current->OnCraneCatch.Subscribe(this, &CargoControllerTest::OnCraneCatch);
        VehicleTemplates::RegisterAll();
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 m high and centred at -0.5, which puts its top at y = 0, the height at
        // which trailers are spawned.
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        auto* box = ground->AddComponent<BoxCollider>();
        box->SetSize({200.0f, 1.0f, 200.0f});
        box->SetFriction(0.9f);
        // On the way to a delivery: restored poses stay as they were saved.
        PlayerData::point.SetAction(LocationAction::Import);
    }
    // The event classes are reached through a static current, so they are reset after each test,
    // before the runtime holding their components is torn down.
    void TearDown() override {
        GameEvents::ResetForTests();
        InputEvents::ResetForTests();
        LocationEvents::ResetForTests();
        RuntimeTest::TearDown();
    }
    // Returns null when the prefab cannot be instantiated. Units from the stored string are
    // already children of the bed when this returns, but Cargo() may still be empty.
    TrailerController* Spawn(const std::string& key = "trailer_timber_hitch_single") {
        GameObject* set = Resources::Instantiate("App/Prefabs/Trailers/" + key, {0.0f, 0.0f, 0.0f});
        return set ? set->GetComponent<TrailerController>() : nullptr;
    }
    // Reads the bed's direct children rather than Cargo(), so it also sees units that are restored
    // but not yet listed. The pointers are borrowed and last only as long as the units do.
    static std::vector<GameObject*> Units(const CargoController* bed) {
        std::vector<GameObject*> out;
        for (auto& c : bed->gameObject()->children())
            if (c->CompareTag("Cargo")) out.push_back(c.get());
        return out;
    }
    // Counts only the records that parse. A marker such as "stale" has no separator and yields
    // none, so a count above zero after writing it means the bed has saved since.
    size_t Stored(int index) { return CargoFormat::Read(PlayerData::cargo.GetItems(index)).records.size(); }

    void OnCraneCatch(bool caught) { catches.push_back(caught); }

    // Owned by the App object and set in SetUp; the tests raise popup and completion events
    // through it.
    LocationEvents* events = nullptr;
    std::vector<bool> catches;  // every CraneCatch raised, in order
};

// Tells a missing key from an empty string: a second of stepping with no cargo must not create the
// key, while destroying the cargo of an already empty bed must create it with "" as its value.
TEST_F(CargoControllerTest, AnEmptyValueRestoresNothingAndWritesNothingAndAnEmptyListStoresTheEmptyString) {
    TrailerController* set = Spawn();
    ASSERT_NE(set, nullptr);
    StepSeconds(1.0);
    CargoController* bed = set->CargoControllers().at(0);
    EXPECT_TRUE(Units(bed).empty());
    EXPECT_FALSE(store().HasKey("gm_cargo_items_1"));
    bed->DestroyAllCargo();
    EXPECT_TRUE(store().HasKey("gm_cargo_items_1"));
    EXPECT_EQ(PlayerData::cargo.GetItems(1), "");
}

TEST_F(CargoControllerTest, OnlyRecordsEndedByTheSeparatorAreRestored) {
    // Three logs joined by two separators. With a final ";" all three are restored; without it the
    // last piece is unterminated and only two are.
    const std::string three = Record("Logs", -0.78f, 1.665f, -0.1f) + ";" +
                              Record("Logs", -0.26f, 1.665f, -0.1f) + ";" +
                              Record("Logs", 0.26f, 1.665f, -0.1f);
    struct Case {
        std::string value;
        size_t restored;
    };
    for (const Case& c : {Case{three + ";", 3}, Case{three, 2}}) {
        SCOPED_TRACE(c.value);
        PlayerData::cargo.SetItems(c.value, 1);
        TrailerController* set = Spawn();
        CargoController* bed = set->CargoControllers().at(0);
        EXPECT_EQ(Units(bed).size(), c.restored);
        // Listing happens during the steps after the spawn, so the test waits up to 60 of them
        // instead of reading the list at once.
        ASSERT_TRUE(StepUntil([&] { return bed->Cargo().size() == c.restored; }, 60));
        // With a delivery pending, listing the restored units rewrites nothing.
        EXPECT_EQ(PlayerData::cargo.GetItems(1), c.value);
        GameObject::Destroy(set->gameObject());
        // Destruction is not immediate, so these steps clear the old trailer and its units away
        // before the next one is spawned at the same spot.
        Step(2);
    }
}

TEST_F(CargoControllerTest, MalformedRecordsAreLoggedAndSkippedAndTheRestLoads) {
    // Five pieces, each closed by a separator: a good log, broken JSON, a name that is not
    // restored, a record with no name and another good log. Two units and three logged errors are
    // expected, so a bad piece must not stop the ones after it.
    const std::string value = Record("Logs", -0.78f, 1.665f, -0.1f) + ";" + "{not json;" +
                              Record("Gold", 0.0f, 1.7f, 0.0f) + ";" +
                              "{\"position\":{\"x\":0.0,\"y\":1.7,\"z\":0.0},\"rotation\":{\"x\":0.0,\"y\":0."
                              "0,\"z\":0.0,\"w\":1.0}};" +
                              Record("Logs", 0.78f, 1.665f, -0.1f) + ";";
    PlayerData::cargo.SetItems(value, 1);
    TrailerController* set = Spawn();
    ASSERT_NE(set, nullptr);
    CargoController* bed = set->CargoControllers().at(0);
    EXPECT_EQ(Units(bed).size(), 2u);
    size_t errors = 0;
    for (const std::string& line : logLines())
        errors += line.find("Skipped a cargo record of trailer 1") != std::string::npos;
    EXPECT_EQ(errors, 3u);
    EXPECT_TRUE(StepUntil([&] { return bed->Cargo().size() == 2; }, 60));
}

// The same record thousands of times over (a damaged or doctored save): the bed restores no more
// than its limit, says so, and the save keeps what was restored.
TEST_F(CargoControllerTest, AStringOfThousandsOfRecordsRestoresTheLimitAndTheSaveKeepsThem) {
    std::string value;
    for (int i = 0; i < 3000; ++i) value += Record("Logs", -0.78f, 1.665f, -0.1f) + ";";
    PlayerData::cargo.SetItems(value, 1);
    TrailerController* set = Spawn();
    ASSERT_NE(set, nullptr);
    CargoController* bed = set->CargoControllers().at(0);
    // Read from the bed instead of written out here, so the test holds for whatever limit lies
    // between twice the slot count and 3000.
    const size_t limit = bed->RestoreLimit();
    // Generous for crane loads beyond the slots, far below the string's count.
    const size_t slots = bed->_cargoPresets.empty() ? 0 : bed->_cargoPresets.front().transforms.size();
    EXPECT_GE(limit, 2 * slots);
    EXPECT_LT(limit, 3000u);
    // Fatal before any physics step: 3000 units on one spot would touch pairwise.
    ASSERT_EQ(Units(bed).size(), limit);
    // One message covers the whole cut and is logged once, not per dropped record. It gives the
    // restored and dropped counts, which add up to 3000.
    EXPECT_EQ(CountLogged("[CargoController/LoadCargo]: Trailer 1 holds more cargo records than a bed restores (" +
                          std::to_string(limit) + "): restored " + std::to_string(limit) + " and dropped " +
                          std::to_string(3000 - limit) + " more"),
              1u);
    // An exception to the rule that a pending Import rewrites nothing: cutting the surplus updates
    // the string during the spawn, before any physics step.
    const auto stored = CargoFormat::Read(PlayerData::cargo.GetItems(1));
    EXPECT_EQ(stored.records.size(), limit);
    EXPECT_TRUE(stored.errors.empty());
    StepSeconds(1.0);
    // An upper bound only, since units that start on one spot push each other apart and some may
    // leave the bed.
    EXPECT_LE(bed->Cargo().size(), limit);
}

// A record that lacks members is restored with their defaults and stays in the save.
TEST_F(CargoControllerTest, ARecordMissingMembersIsRestoredAndKept) {
    // The second record has neither a z nor a rotation. It must come back with z = 0 and the
    // identity rotation, and without a logged error.
    const std::string value = Record("Logs", -0.78f, 1.665f, -0.1f) + ";" +
                              R"({"name":"Logs","position":{"x":0.78,"y":1.665}};)";
    PlayerData::cargo.SetItems(value, 1);
    TrailerController* set = Spawn();
    CargoController* bed = set->CargoControllers().at(0);
    const auto units = Units(bed);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[1]->transform().localPosition(), Vector3(0.78f, 1.665f, 0.0f));
    EXPECT_EQ(units[1]->transform().localRotation(), math::Identity());
    EXPECT_FALSE(Logged("Skipped a cargo record"));
    ASSERT_TRUE(StepUntil([&] { return bed->Cargo().size() == 2; }, 60));
    // The next save writes both, the second now complete.
    GameObject* stray = Resources::Instantiate("App/Prefabs/Resources/Coal", {20.0f, 0.5f, 0.0f});
    Step(1);
    // The exit handler is called directly because any cargo leaving makes the bed save. The coal
    // lies 20 m away and was never listed, so the two logs are what gets written.
    bed->OnTriggerExit(stray->GetComponent<BoxCollider>());
    const auto stored = CargoFormat::Read(PlayerData::cargo.GetItems(1));
    ASSERT_EQ(stored.records.size(), 2u);
    EXPECT_EQ(stored.records[1].name, "Logs");
    EXPECT_LT(glm::length(stored.records[1].position - Vector3(0.78f, 1.665f, 0.0f)), 0.05f);
}

// With a pending Purchase or Export every unit that joins is snapped into its slot (rotation
// included), the crane is told to let go, and the bed is saved; with Import or Sell the restored
// poses stay and nothing is rewritten.
TEST_F(CargoControllerTest, ASnappingActionSnapsEachArrivalAndSavesTheOthersLeaveThePoses) {
    struct Case {
        LocationAction action;
        bool snaps;
    } cases[] = {{LocationAction::Purchase, true},
                 {LocationAction::Export, true},
                 {LocationAction::Import, false},
                 {LocationAction::Sell, false}};
    // Both units start off their slots and turned by 30 degrees, so a snap that moved them but
    // left the rotation alone would be noticed.
    const Quaternion turned = math::Euler({0.0f, 30.0f, 0.0f});
    const std::string value = CargoFormat::WriteRecord(Cargo("Logs", {0.3f, 1.8f, 0.4f}, turned)) + ";" +
                              CargoFormat::WriteRecord(Cargo("Logs", {-0.3f, 1.8f, -0.6f}, turned)) + ";";
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.action));
        // The subscription lasts for the whole test, so catches from the previous case would
        // otherwise be counted here.
        catches.clear();
        PlayerData::point.SetAction(c.action);
        PlayerData::cargo.SetItems(value, 1);
        TrailerController* set = Spawn();
        CargoController* bed = set->CargoControllers().at(0);
        // The checks below follow without another step, so the snap, the crane event and the save
        // must all be done by the time the second unit is listed.
        ASSERT_TRUE(StepUntil([&] { return bed->Cargo().size() == 2; }, 60));
        if (!c.snaps) {
            EXPECT_EQ(PlayerData::cargo.GetItems(1), value);
            EXPECT_TRUE(catches.empty());
        } else {
            // One release per arriving unit, so two units give two false values and never a true.
            EXPECT_EQ(catches, (std::vector<bool>{false, false}));
            const auto records = CargoFormat::Read(PlayerData::cargo.GetItems(1)).records;
            ASSERT_EQ(records.size(), 2u);
            const auto& slots = bed->CargoPresets().at(ResourceType::Logs).transforms;
            // Slots are filled in list order: record 0 must lie in slot 0 and record 1 in slot 1.
            // Records hold bed-local poses, hence the comparison with the slots' local transforms.
            for (size_t i = 0; i < 2; ++i) {
                EXPECT_LT(glm::length(records[i].position - slots[i]->localPosition()), 1e-4f) << i;
                // Compares quaternion components, so the saved rotation must match in sign too,
                // although q and -q describe the same turn.
                EXPECT_LT(glm::length(records[i].rotation - slots[i]->localRotation()), 1e-4f) << i;
            }
        }
        GameObject::Destroy(set->gameObject());
        Step(2);
    }
}

// A unit the crane drops onto the bed arrives with no parent: it becomes the bed's child, takes
// the first slot and is saved. Reported again while listed, it is not listed twice.
TEST_F(CargoControllerTest, AUnitDroppedOntoTheBedBecomesItsChildAndIsListedOnce) {
    PlayerData::point.SetAction(LocationAction::Purchase);
    TrailerController* set = Spawn();
    CargoController* bed = set->CargoControllers().at(0);
    StepSeconds(0.5);
    GameObject* unit = CargoObject::Spawn("Logs", nullptr);
    ASSERT_NE(unit, nullptr);
    // Placed 2.4 m above the bed's origin with no parent, so it has to be picked up through the
    // trigger during the steps, as a dropped unit would be.
    unit->transform().SetPosition(bed->transform()->position() + Vector3(0.0f, 2.4f, 0.0f));
    EXPECT_EQ(unit->parent(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return bed->Cargo().size() == 1; }, 60));
    EXPECT_EQ(unit->parent(), bed->gameObject());
    EXPECT_EQ(catches, std::vector<bool>{false});
    EXPECT_EQ(Stored(1), 1u);
    // Repeats the enter report by hand. Without a check for units already listed, the same log
    // would be counted and saved twice.
    bed->OnTriggerEnter(unit->GetComponent<BoxCollider>());
    EXPECT_EQ(bed->Cargo().size(), 1u);
    EXPECT_EQ(Stored(1), 1u);
}

// Either popup snaps the listed units into their slots before freezing them, even when the
// action left them where they lay.
TEST_F(CargoControllerTest, APopupOpeningSnapsTheCargoIntoItsSlotsAndFreezesIt) {
    // The pending action is still Import, so the units keep their loose poses until the popup
    // event, and any snap seen here comes from the popup alone.
    for (bool selection : {true, false}) {
        SCOPED_TRACE(selection ? "selection popup" : "loading popup");
        PlayerData::cargo.SetItems(
            Record("Logs", 0.3f, 1.8f, 0.4f) + ";" + Record("Logs", -0.3f, 1.8f, -0.6f) + ";", 1);
        TrailerController* set = Spawn();
        CargoController* bed = set->CargoControllers().at(0);
        ASSERT_TRUE(StepUntil([&] { return bed->Cargo().size() == 2; }, 60));
        // No step follows the event, so both the snap and the freeze have to happen while it is
        // being raised.
        selection ? events->SelectionPopupOpen() : events->LoadingPopupOpen();
        const auto& slots = bed->CargoPresets().at(ResourceType::Logs).transforms;
        for (size_t i = 0; i < 2; ++i) {
            const Ref<GameObject>& unit = bed->Cargo()[i];
            // Compares world positions, which shows that the unit's transform is already up to
            // date with its slot before physics runs again.
            EXPECT_LT(glm::length(unit->transform().position() - slots[i]->position()), 1e-4f) << i;
            EXPECT_EQ(unit->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeAll) << i;
        }
        selection ? events->SelectionPopupClose() : events->LoadingPopupClose();
        for (const auto& unit : bed->Cargo())
            EXPECT_EQ(unit->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::None);
        GameObject::Destroy(set->gameObject());
        Step(2);
    }
}

// Separates the two things an exit does: any cargo collider makes the bed save, but only a listed
// unit is removed from the list and detached.
TEST_F(CargoControllerTest, ExitsSaveEvenForUnlistedUnitsAndAUnitOffTheBedIsLost) {
    PlayerData::cargo.SetItems(
        Record("Logs", -0.78f, 1.665f, -0.1f) + ";" + Record("Logs", 0.78f, 1.665f, -0.1f) + ";", 1);
    TrailerController* set = Spawn();
    CargoController* bed = set->CargoControllers().at(0);
    ASSERT_TRUE(StepUntil([&] { return bed->Cargo().size() == 2; }, 60));

    // A stray unit that was never listed leaves the volume: the bed is saved anyway.
    GameObject* stray = Resources::Instantiate("App/Prefabs/Resources/Coal", {20.0f, 0.5f, 0.0f});
    Step(1);
    // Overwrites the string with a marker that holds no record, so finding two records afterwards
    // proves the bed wrote its list again.
    PlayerData::cargo.SetItems("stale", 1);
    bed->OnTriggerExit(stray->GetComponent<BoxCollider>());
    EXPECT_EQ(Stored(1), 2u);
    // A collider that is not cargo changes nothing.
    PlayerData::cargo.SetItems("stale", 1);
    // A plain box without the cargo tag. The marker must survive its exit, so the handler has to
    // filter before it saves.
    GameObject* post = GameObject::Create("Post");
    auto* postBox = post->AddComponent<BoxCollider>();
    bed->OnTriggerExit(postBox);
    EXPECT_EQ(PlayerData::cargo.GetItems(1), "stale");

    // Push one log off the side: it leaves the list and the bed, and the save has one record.
    GameObject* log = bed->Cargo().front().get();
    // Moves the body 4 m sideways, out of the bed's volume, so that physics raises the exit
    // itself. The pointer stays usable below because the log is detached, not destroyed.
    log->GetComponent<Rigidbody>()->SetPosition(log->transform().position() + Vector3(4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(StepUntil([&] { return bed->Cargo().size() == 1; }, 30));
    EXPECT_EQ(log->parent(), nullptr);
    EXPECT_EQ(Stored(1), 1u);
}

// The list and the string are emptied within the call, while the unit objects are gone only after
// the next step. Code that looks at the children right after the call can still find them.
TEST_F(CargoControllerTest, DestroyAllCargoEmptiesTheBedAndItsString) {
    PlayerData::cargo.SetItems(TutorialLogs(), 1);
    TrailerController* set = Spawn();
    CargoController* bed = set->CargoControllers().at(0);
    ASSERT_TRUE(StepUntil([&] { return bed->Cargo().size() == 5; }, 60));
    bed->DestroyAllCargo();
    EXPECT_EQ(PlayerData::cargo.GetItems(1), "");
    EXPECT_TRUE(bed->Cargo().empty());
    Step(1);
    EXPECT_TRUE(Units(bed).empty());
}

TEST_F(CargoControllerTest, TwoTrailersKeepTheirCargoUnderTheirOwnIndices) {
    PlayerData::cargo.SetItems(
        Record("Logs", -0.78f, 1.665f, -0.1f) + ";" + Record("Logs", 0.78f, 1.665f, -0.1f) + ";", 1);
    // Cargo indices start at 1 and follow the order of the beds. Different goods and counts, two
    // logs against three planks, would expose any mix-up between the two strings.
    PlayerData::cargo.SetItems(Record("Planks", -0.52f, 2.475f, 1.3f) + ";" +
                                   Record("Planks", 0.52f, 2.475f, 1.3f) + ";" +
                                   Record("Planks", -0.52f, 2.475f, -1.3f) + ";",
                               2);
    TrailerController* set = Spawn("trailer_timber_hitch_double");
    ASSERT_EQ(set->CargoControllers().size(), 2u);
    CargoController* first = set->CargoControllers()[0];
    CargoController* second = set->CargoControllers()[1];
    EXPECT_EQ(first->Index(), 1);
    EXPECT_EQ(second->Index(), 2);
    ASSERT_TRUE(StepUntil([&] { return first->Cargo().size() == 2 && second->Cargo().size() == 3; }, 60));
    for (GameObject* u : Units(first)) EXPECT_EQ(u->name(), "Logs");
    for (GameObject* u : Units(second)) EXPECT_EQ(u->name(), "Planks");
    // The amount is summed over both beds, 2 + 3 = 5, whereas the type is taken from the first bed
    // that holds anything.
    EXPECT_EQ(set->GetCargoAmount(), 5);
    EXPECT_EQ(set->GetCargoType(), ResourceType::Logs);

    const std::string firstValue = PlayerData::cargo.GetItems(1);
    // Takes a position in the bed's list, not a trailer index. Three planks become two in string
    // 2, and string 1 must stay exactly the same.
    second->DestroyCargo(0);
    EXPECT_EQ(Stored(2), 2u);
    EXPECT_EQ(PlayerData::cargo.GetItems(1), firstValue);
    first->DestroyAllCargo();
    // The first bed empty, the type comes from the second.
    EXPECT_EQ(set->GetCargoType(), ResourceType::Planks);
}

TEST_F(CargoControllerTest, PopupsFreezeTheCargoAndACompletedSequenceUnfreezesAndSaves) {
    PlayerData::cargo.SetItems(TutorialLogs(), 1);
    TrailerController* set = Spawn();
    CargoController* bed = set->CargoControllers().at(0);
    ASSERT_TRUE(StepUntil([&] { return bed->Cargo().size() == 5; }, 60));
    events->LoadingPopupOpen();
    for (auto& unit : bed->Cargo())
        EXPECT_EQ(unit->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeAll);
    // Written while the units are frozen, so the five records counted at the end can only come
    // from the save on completion.
    PlayerData::cargo.SetItems("stale", 1);
    // Raised without closing the popup first: completion has to release the units by itself.
    events->LoadingComplete();
    for (auto& unit : bed->Cargo())
        EXPECT_EQ(unit->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::None);
    EXPECT_EQ(Stored(1), 5u);
}

// A restored load rides frozen at its saved poses, its mass carried by the trailer body, until
// the bed tips, is jolted, the crane is selected or a popup's freeze ends; then every unit lies
// loose on the bed with the bed's velocity, and the body carries nothing for it.
TEST_F(CargoControllerTest, ARestoredLoadRidesFrozenUntilTheBedTipsIsJoltedOrTheBayTakesIt) {
    // The act receives the trailer's body and the location events and disturbs the resting bed
    // once; wakes tells whether the load must come loose because of it.
    struct Case {
        const char* name;
        std::function<void(Rigidbody* body, LocationEvents* events)> act;
        bool wakes;
    };
    // The two tilts bracket the threshold: rolling the body by 10 degrees keeps the load frozen,
    // 40 degrees frees it. The jolt is a sudden sideways velocity of 3 m/s with no tilt at all.
    const Case cases[] = {
        {"standing", [](Rigidbody*, LocationEvents*) {}, false},
        {"a gentle tilt",
         [](Rigidbody* b, LocationEvents*) { b->SetRotation(glm::angleAxis(glm::radians(10.0f), math::Forward)); },
         false},
        {"tipped",
         [](Rigidbody* b, LocationEvents*) { b->SetRotation(glm::angleAxis(glm::radians(40.0f), math::Forward)); },
         true},
        {"jolted", [](Rigidbody* b, LocationEvents*) { b->SetVelocity({3.0f, 0.0f, 0.0f}); }, true},
        {"the crane selected", [](Rigidbody*, LocationEvents*) { InputEvents::current->CraneSelected(true); }, true},
        {"a popup opened and closed",
         [](Rigidbody*, LocationEvents* e) {
             // Opening alone would leave the units frozen, as they were while riding. It is the
             // close that lifts the freeze and ends the ride.
             e->SelectionPopupOpen();
             e->SelectionPopupClose();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::cargo.SetItems(TutorialLogs(), 1);
        const std::string stored = PlayerData::cargo.GetItems(1);
        TrailerController* set = Spawn();
        CargoController* bed = set->CargoControllers().at(0);
        Rigidbody* body = set->Trailers().at(0)->rigidbody();
        ASSERT_TRUE(StepUntil([&] { return bed->Cargo().size() == 5; }, 60));
        // A second of standing still, so that the trailer settling on its suspension is shown not
        // to wake the load.
        StepSeconds(1.0);
        const auto saved = CargoFormat::Read(stored).records;
        float load = 0.0f;
        for (size_t i = 0; i < bed->Cargo().size(); ++i) {
            Rigidbody* unit = bed->Cargo()[i]->GetComponent<Rigidbody>();
            EXPECT_EQ(unit->constraints(), RigidbodyConstraints::FreezeAll) << i;
            // Exact equality, not a tolerance: a frozen unit must not drift from its saved pose,
            // or repeated saves would move the cargo little by little.
            EXPECT_EQ(bed->Cargo()[i]->transform().localPosition(), saved[i].position) << i;
            load += unit->mass();
        }
        EXPECT_TRUE(bed->Riding());
        // While frozen, the units' weight counts only through the body, so the carried mass must
        // equal the sum of their masses. Once they are loose it must drop to zero, or the load
        // would weigh twice.
        EXPECT_FLOAT_EQ(body->carriedMass(), load);

        c.act(body, events);
        // The bed has two steps to notice the disturbance and react.
        Step(2);
        EXPECT_EQ(bed->Riding(), !c.wakes);
        EXPECT_FLOAT_EQ(body->carriedMass(), c.wakes ? 0.0f : load);
        for (const Ref<GameObject>& unit : bed->Cargo()) {
            Rigidbody* rb = unit->GetComponent<Rigidbody>();
            EXPECT_EQ(rb->constraints(), c.wakes ? RigidbodyConstraints::None : RigidbodyConstraints::FreezeAll);
            if (c.wakes) {
                // Compares with the body's velocity at the unit's own position, which includes the
                // body's rotation. The bound is loose because a freed unit has already begun to
                // move on its own.
                EXPECT_LT(glm::length(rb->velocity() - body->GetPointVelocity(rb->position())), 1.0f);
            }
        }
        GameObject::Destroy(set->gameObject());
        Step(2);
    }
}

}  // namespace
