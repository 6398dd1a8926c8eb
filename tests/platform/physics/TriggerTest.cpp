/*
 * Checks when trigger and collision hooks fire, and when they must stay silent. Components that
 * log or react are attached to one or both objects of a pair; the scene is stepped and the logged
 * names are counted. Events come from physics steps, so a change to an object is seen in the logs
 * after the next Step. Gravity is off by default so that units stay where they are put; tests that
 * need weight or contact turn it on themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PhysicsScene.h"
#include "PhysicsTest.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Runtime.h"
#include "support/TestRuntime.h"

using namespace physics_test;

class TriggerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // This has to follow the base SetUp, which resets the physics settings.
        Physics::SetGravity({0.0f, 0.0f, 0.0f});
    }
};

TEST_F(TriggerTest, PassingThroughReportsEnterStayExitOnceEachToBothObjects) {
    auto* zone = Trigger("Zone", {0.0f, 0.0f, 0.0f}, Vector3(2.0f));
    auto* zoneLog = zone->gameObject()->AddComponent<TriggerLog>();
    Rigidbody* mover = Box("Mover", {-5.0f, 0.0f, 0.0f}, Vector3(1.0f), 10.0f);
    auto* moverLog = mover->gameObject()->AddComponent<TriggerLog>();
    mover->SetVelocity({5.0f, 0.0f, 0.0f});
    StepSeconds(2.0);
    // At 5 m/s the mover overlaps from x = -1.5 to 1.5, so past 4 it has fully left the zone and
    // the exit is due.
    ASSERT_GT(mover->transform()->position().x, 4.0f);

    for (auto* log : {zoneLog, moverLog}) {
        // Each side logs the name of the other, so the expected name depends on whose log is read.
        const std::string other = log == zoneLog ? "Mover" : "Zone";
        EXPECT_EQ(log->Count("Enter:" + other), 1);
        EXPECT_EQ(log->Count("Exit:" + other), 1);
        // 3 m of overlap (1 m box through a 2 m zone) at 5 m/s: about 30 steps inside.
        EXPECT_NEAR(log->Count("Stay:" + other), 30, 2);
        ASSERT_FALSE(log->events.empty());
        EXPECT_EQ(log->events.front(), "Enter:" + other);
        EXPECT_EQ(log->events.back(), "Exit:" + other);
    }
}

TEST_F(TriggerTest, StaticGeometryInsideAStaticTriggerReportsNothing) {
    auto* zone = Trigger("Zone", {0.0f, 0.0f, 0.0f}, Vector3(4.0f));
    auto* log = zone->gameObject()->AddComponent<TriggerLog>();
    GameObject* wall = GameObject::Create("Wall");
    // Neither the wall nor the zone has a Rigidbody, and a pair without any body raises no events
    // although the two overlap.
    wall->AddComponent<BoxCollider>();
    Step(10);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(TriggerTest, KinematicBodiesAndBodyTriggersReport) {
    // A kinematic unit carried into a bed's trigger that moves with a (kinematic) trailer.
    Rigidbody* trailer = Box("Trailer", {0.0f, 1.0f, 0.0f}, {2.0f, 0.2f, 6.0f}, 3000.0f);
    trailer->SetIsKinematic(true);
    auto* bed = Trigger("Bed", {0.0f, 2.0f, 0.0f}, {2.0f, 1.5f, 6.0f}, trailer->gameObject());
    auto* bedLog = bed->gameObject()->AddComponent<TriggerLog>();
    Rigidbody* unit = Box("Logs", {0.0f, 6.0f, 0.0f}, Vector3(0.5f), 200.0f);
    unit->SetIsKinematic(true);
    Step(5);
    EXPECT_TRUE(bedLog->events.empty());  // the bed never reports its own trailer
    // The unit starts at y = 6, well above the bed's span of 1.25 to 2.75. Placing it inside
    // through its transform must count as entering, even for a kinematic body.
    unit->transform()->SetPosition({0.0f, 2.0f, 0.0f});
    Step(5);
    EXPECT_EQ(bedLog->Count("Enter:Logs"), 1);
    // The trigger on the child object belongs to the trailer's body, which lets it report although
    // it has no body of its own.
    EXPECT_EQ(bed->attachedRigidbody(), trailer);
}

// Objects that stand still keep their overlap without being tested again: a unit at rest in a
// zone stays every step, and the first step after either moves reports what changed. The zone is
// turned 45°, so a unit in its bounding box's corner is still a broadphase pair but outside it.
TEST_F(TriggerTest, ObjectsAtRestKeepTheirOverlapAndTheFirstMoveIsReported) {
    Physics::SetGravity({0.0f, 0.0f, 0.0f});
    const Quaternion turned = glm::angleAxis(glm::radians(45.0f), math::Up);
    auto* zone = Trigger("Zone", {0.0f, 0.0f, 0.0f}, Vector3(2.0f));
    zone->transform()->SetRotation(turned);
    auto* zoneLog = zone->gameObject()->AddComponent<TriggerLog>();
    Rigidbody* unit = Box("Unit", {0.0f, 0.0f, 0.0f}, Vector3(0.5f), 10.0f);
    unit->SetIsKinematic(true);
    Step(3);
    ASSERT_EQ(zoneLog->Count("Enter:Unit"), 1);
    const int stays = zoneLog->Count("Stay:Unit");
    const long steps = Physics::stepCount();
    Step(10);
    // Stay is counted against physics steps rather than frames, since the two need not be equal in
    // number.
    EXPECT_EQ(zoneLog->Count("Stay:Unit"), stays + static_cast<int>(Physics::stepCount() - steps));
    struct Move {
        const char* what;
        std::function<void()> move;
        int enters, exits;  // after the move, in all
    };
    // Turned by 45°, the zone covers |x| + |z| up to 1.41. The unit at (1.1, 1.1) has its nearest
    // corner at (0.85, 0.85), a sum of 1.7, so it is outside. Once the zone is square it reaches 1
    // on both axes and takes that corner in, an enter caused by the zone moving and not the unit.
    const Move moves[] = {
        {"the unit into the corner", [&] { unit->transform()->SetPosition({1.1f, 0.0f, 1.1f}); }, 1, 1},
        {"the zone turned square", [&] { zone->transform()->SetRotation(math::Identity()); }, 2, 1},
        {"the zone turned back", [&] { zone->transform()->SetRotation(turned); }, 2, 2},
        {"the unit back in", [&] { unit->transform()->SetPosition({0.2f, 0.0f, 0.0f}); }, 3, 2},
        {"the unit nudged inside", [&] { unit->transform()->SetPosition({0.3f, 0.0f, 0.0f}); }, 3, 2},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        m.move();
        // The change has to show after a single Step; the five that follow must add nothing to it.
        Step(1);
        EXPECT_EQ(zoneLog->Count("Enter:Unit"), m.enters);
        EXPECT_EQ(zoneLog->Count("Exit:Unit"), m.exits);
        Step(5);
        EXPECT_EQ(zoneLog->Count("Enter:Unit"), m.enters);
        EXPECT_EQ(zoneLog->Count("Exit:Unit"), m.exits);
    }
}

// Deactivating or destroying either side, or disabling its collider, while the pair overlaps
// must never be reported as leaving.
TEST_F(TriggerTest, LeavingByDeactivationOrDestructionReportsNoExit) {
    struct Case {
        const char* name;
        // Ends the overlap from one side; it is handed both objects and acts on one of them.
        std::function<void(GameObject* zone, GameObject* unit)> end;
    } cases[] = {
        {"deactivate unit", [](GameObject*, GameObject* u) { u->SetActive(false); }},
        {"destroy unit", [](GameObject*, GameObject* u) { GameObject::Destroy(u); }},
        {"deactivate zone", [](GameObject* z, GameObject*) { z->SetActive(false); }},
        {"destroy zone", [](GameObject* z, GameObject*) { GameObject::Destroy(z); }},
        {"disable unit collider",
         [](GameObject*, GameObject* u) { u->GetComponent<Collider>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* zone = Trigger("Zone", {0.0f, 0.0f, 0.0f}, Vector3(3.0f));
        auto* zoneLog = zone->gameObject()->AddComponent<TriggerLog>();
        Rigidbody* unit = Box("Unit", {0.0f, 0.0f, 0.0f}, Vector3(1.0f), 10.0f);
        auto* unitLog = unit->gameObject()->AddComponent<TriggerLog>();
        Step(6);
        ASSERT_EQ(zoneLog->Count("Enter:Unit"), 1);
        ASSERT_EQ(unitLog->Count("Enter:Zone"), 1);
        // Destroying an object takes its log with it, so the logs are held through Ref and tested
        // before they are read. The side that survives is still checked.
        Ref<TriggerLog> zoneRef(zoneLog), unitRef(unitLog);
        c.end(zone->gameObject(), unit->gameObject());
        Step(6);
        if (zoneRef) {
            EXPECT_EQ(zoneRef->Count("Exit:Unit"), 0);
        }
        if (unitRef) {
            EXPECT_EQ(unitRef->Count("Exit:Zone"), 0);
        }
        Runtime::Get().ResetForTests();
        // Puts back the fixture's zero gravity after the reset, so the next case's unit also stays
        // in its zone.
        Physics::SetGravity({0.0f, 0.0f, 0.0f});
    }
}

TEST_F(TriggerTest, ReactivatedInsideEntersAgain) {
    auto* zone = Trigger("Zone", {0.0f, 0.0f, 0.0f}, Vector3(3.0f));
    auto* zoneLog = zone->gameObject()->AddComponent<TriggerLog>();
    Rigidbody* unit = Box("Unit", {0.0f, 0.0f, 0.0f}, Vector3(1.0f), 10.0f);
    Step(6);
    unit->gameObject()->SetActive(false);
    Step(6);
    unit->gameObject()->SetActive(true);
    Step(6);
    // Coming back while inside counts as a new enter, although switching off gave no exit. Code
    // that pairs the two must therefore expect two enters in a row.
    EXPECT_EQ(zoneLog->Count("Enter:Unit"), 2);
    EXPECT_EQ(zoneLog->Count("Exit:Unit"), 0);
}

// A handler that destroys the other object while it is being told about it.
class DestroyOnEnter : public Component {
public:
    int enters = 0;
    void OnTriggerEnter(Collider* other) override {
        ++enters;
        // This changes the pair in the middle of its own event, before the other side has been
        // told.
        other->gameObject()->SetActive(false);
    }
};

TEST_F(TriggerTest, AHandlerMayDeactivateTheOtherObject) {
    auto* zone = Trigger("Zone", {0.0f, 0.0f, 0.0f}, Vector3(3.0f));
    auto* killer = zone->gameObject()->AddComponent<DestroyOnEnter>();
    Rigidbody* unit = Box("Unit", {0.0f, 0.0f, 0.0f}, Vector3(1.0f), 10.0f);
    auto* unitLog = unit->gameObject()->AddComponent<TriggerLog>();
    Step(10);
    // The zone's hook runs first and switches the unit off, so over ten frames it is called once
    // and the unit's log stays empty.
    EXPECT_EQ(killer->enters, 1);
    EXPECT_FALSE(unit->gameObject()->activeSelf());
    EXPECT_TRUE(unitLog->events.empty());  // deactivated before its turn came
}

// The loading bay freezes cargo on the bed (kinematic) while popups are open and releases it
// afterwards; the bed's list must not see it leave or arrive again.
TEST_F(TriggerTest, FreezingAndReleasingCargoInsideAVolumeIsNeitherExitNorEnter) {
    // Cargo must lie on the bed by its own weight here, so the gravity the fixture switched off is
    // needed again.
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
    Ground();
    Rigidbody* trailer = Box("Trailer", {0.0f, 1.0f, 0.0f}, {2.5f, 1.0f, 6.0f}, 3000.0f);
    auto* bed = Trigger("Bed", {0.0f, 2.25f, 0.0f}, {2.5f, 1.5f, 6.0f}, trailer->gameObject());
    auto* bedLog = bed->gameObject()->AddComponent<TriggerLog>();
    // The unit's bottom is at 1.9 - 0.4 = 1.5, exactly the trailer's top, and it starts inside the
    // bed's volume, which spans 1.5 to 3.
    Rigidbody* unit = Box("Logs", {0.0f, 1.9f, 0.0f}, {0.8f, 0.8f, 1.2f}, 300.0f, trailer->gameObject());
    StepSeconds(1.0);
    ASSERT_EQ(bedLog->Count("Enter:Logs"), 1);
    // Each round freezes and releases the unit in both ways, by constraints and by making it
    // kinematic, with time to step in every state.
    for (int round = 0; round < 3; ++round) {
        unit->SetConstraints(RigidbodyConstraints::FreezeAll);
        StepSeconds(0.3);
        unit->SetConstraints(RigidbodyConstraints::None);
        StepSeconds(0.3);
        unit->SetIsKinematic(true);
        StepSeconds(0.3);
        unit->SetIsKinematic(false);
        StepSeconds(0.3);
    }
    EXPECT_EQ(bedLog->Count("Enter:Logs"), 1);
    EXPECT_EQ(bedLog->Count("Exit:Logs"), 0);
    // The unit is inside for about 4.6 s, some 230 steps of 0.02 s. The low bound just shows that
    // the overlap went on being reported.
    EXPECT_GT(bedLog->Count("Stay:Logs"), 50);
}

// Keeps the names of the objects touched, in the order the contacts began.
class CollisionLog : public Component {
public:
    std::vector<std::string> hits;
    void OnCollisionEnter(Collider* other) override { hits.push_back(other->gameObject()->name()); }
};

TEST_F(TriggerTest, ContactsReportCollisionEnterOnceToBothSides) {
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<CollisionLog>();
    Rigidbody* crate = Box("Crate", {0.0f, 3.0f, 0.0f}, Vector3(1.0f), 20.0f);
    auto* crateLog = crate->gameObject()->AddComponent<CollisionLog>();
    StepSeconds(3.0);
    // Comparing with a one-element list checks the name and the count together; a crate that lost
    // contact and landed again would add a second entry. The ground hears of the contact although
    // it has no Rigidbody.
    EXPECT_EQ(groundLog->hits, std::vector<std::string>{"Crate"});
    EXPECT_EQ(crateLog->hits, std::vector<std::string>{"Ground"});
}
