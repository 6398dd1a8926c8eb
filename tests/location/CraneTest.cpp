#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/models/CraneRig.h"
#include "content/templates/Templates.h"
#include "core/events/GameEvents.h"
#include "core/events/InputEvents.h"
#include "core/events/LocationEvents.h"
#include "location/CargoController.h"
#include "location/CargoFormat.h"
#include "location/CargoObject.h"
#include "location/CraneController.h"
#include "location/HookController.h"
#include "location/RopeLine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SliderJoint.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "save/PlayerData.h"
#include "support/TestRuntime.h"
#include "world/TrailerController.h"

namespace {

// The crane rig on open ground, driven through InputEvents as the crane view drives it.
class CraneTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Physics::ResetForTests();
        GameObject* app = GameObject::Create("App");
        input = app->AddComponent<InputEvents>();
        VehicleTemplates::RegisterAll();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        auto* box = ground->AddComponent<BoxCollider>();
        box->SetSize({200.0f, 1.0f, 200.0f});
        box->SetFriction(0.8f);
    }
    void TearDown() override {
        GameEvents::ResetForTests();
        InputEvents::ResetForTests();
        LocationEvents::ResetForTests();
        RuntimeTest::TearDown();
    }
    void BuildCrane(const Vector3& at = Vector3(0.0f), float yawDegrees = 0.0f) {
        root = CraneRig::Build(nullptr);
        root->transform().SetPosition(at);
        root->transform().SetEulerAngles({0.0f, yawDegrees, 0.0f});
        crane = root->GetComponent<CraneController>();
        Settle();
    }
    void Settle(double seconds = 1.0) { StepSeconds(seconds); }

    // Horizontal distance of the trolley from the tower's axis.
    float Reach() const {
        const Vector3 d = crane->_truck->transform()->position() - root->transform().position();
        return std::hypot(d.x, d.z);
    }
    // Heading of the jib about the vertical, radians (0 along the root's +z, growing toward +x).
    float Heading() const {
        const Vector3 f = crane->_rotator->transform()->forward();
        return std::atan2(f.x, f.z);
    }
    // Spin of the hook relative to its block, radians.
    float HookSpin() const { return crane->_hookRotator->GetComponent<HingeJoint>()->angle(); }
    float HookHeight() const {
        return crane->_hook->transform()->position().y - root->transform().position().y;
    }
    float RopeDistance() const { return crane->_joint->currentDistance(); }
    // Horizontal offset of the hook block from under the trolley.
    float HookSwing() const {
        const Vector3 d = crane->_hook->transform()->position() - crane->_truck->transform()->position();
        return std::hypot(d.x, d.z);
    }
    GameObject* SpawnLogs(const Vector3& at, float yawDegrees = 0.0f) {
        GameObject* unit = Resources::Instantiate(CargoObject::TemplatePath("Logs"), at,
                                                  math::Euler({0.0f, yawDegrees, 0.0f}));
        unit->SetName("Logs");
        return unit;
    }
    // Where the hook hangs now, on the ground.
    Vector3 UnderHook() const {
        const Vector3 p = crane->_hook->transform()->position();
        return {p.x, 0.0f, p.z};
    }
    // Lowers the hook until it reports a unit under it (or it reaches its lowest stop).
    bool LowerOntoCargo() {
        input->CraneLift(-1);
        const bool found = StepUntil([&] { return static_cast<bool>(crane->_hookController->cargo); }, 600);
        input->CraneLift(0);
        return found;
    }

    InputEvents* input = nullptr;
    GameObject* root = nullptr;
    CraneController* crane = nullptr;
};

// Each control moves its own part its own way, the other way on -1, and adds nothing on 0: the
// part comes to rest on its drag and brake alone, and no other motion is touched.
TEST_F(CraneTest, EachInputMovesItsPartItsWayAndStopsAtZero) {
    BuildCrane();
    struct Motion {
        const char* name;
        std::function<void(int)> raise;
        std::function<float()> measure;
        float moved;   // at least this far after 2 s held
        float settle;  // seconds after release before it must stand still
        float still;   // at most this much change in the following second
    };
    const std::vector<Motion> motions = {
        {"rotate", [&](int a) { input->CraneRotate(a); }, [&] { return Heading(); }, 0.15f, 3.0f, 0.01f},
        {"move", [&](int a) { input->CraneMove(a); }, [&] { return Reach(); }, 1.0f, 3.0f, 0.02f},
        {"lift", [&](int a) { input->CraneLift(a); }, [&] { return HookHeight(); }, 3.0f, 4.0f, 0.02f},
        {"rotateHook", [&](int a) { input->CraneRotateHook(a); }, [&] { return HookSpin(); }, 0.12f, 5.0f,
         0.02f},
    };
    for (const Motion& m : motions) {
        SCOPED_TRACE(m.name);
        for (int axis : {1, -1}) {
            SCOPED_TRACE(axis);
            const float heading = Heading(), rope = crane->_hookDistance;
            const float before = m.measure();
            m.raise(axis);
            StepSeconds(2.0);
            const float held = m.measure();
            EXPECT_GT((held - before) * static_cast<float>(axis), m.moved) << before << " -> " << held;
            m.raise(0);
            StepSeconds(m.settle);
            const float resting = m.measure();
            StepSeconds(1.0);
            EXPECT_LT(std::fabs(m.measure() - resting), m.still);
            if (std::string(m.name) != "rotate") {
                EXPECT_NEAR(Heading(), heading, 0.01f);
            }
            if (std::string(m.name) != "lift") {
                EXPECT_EQ(crane->_hookDistance, rope);
            }
        }
    }
}

// The jib turns from +z toward +x on +1; the trolley runs out on +1 and the hook rises.
TEST_F(CraneTest, PositiveAxesSlewClockwiseRunOutwardAndHoist) {
    BuildCrane();
    const Vector3 trolley = crane->_truck->transform()->position();
    input->CraneRotate(1);
    input->CraneMove(1);
    input->CraneLift(1);
    input->CraneRotateHook(1);
    StepSeconds(1.0);
    EXPECT_GT(crane->_truck->transform()->position().x, trolley.x + 0.5f);
    EXPECT_GT(crane->_rotator->angularVelocity().y, 0.05f);
    EXPECT_GT(Reach(), CraneRig::kStartReach + 0.3f);
    EXPECT_LT(crane->_hookDistance, CraneRig::kStartRope - 2.0f);
    EXPECT_GT(crane->_hookRotator->angularVelocity().y - crane->_hook->angularVelocity().y, 0.05f);
}

// The hook reaches the whole ring the bay is laid out in, and no further.
TEST_F(CraneTest, TheTrolleyRunsFromTheInnerToTheOuterEdgeOfTheRing) {
    BuildCrane();
    struct Case {
        int axis;
        float edge;
    };
    for (const Case& c : {Case{1, CraneRig::kMaxReach}, Case{-1, CraneRig::kMinReach}}) {
        SCOPED_TRACE(c.axis);
        input->CraneMove(c.axis);
        float farthest = c.axis > 0 ? 0.0f : 100.0f;
        for (int i = 0; i < 900; ++i) {
            Step(1);
            farthest = c.axis > 0 ? std::max(farthest, Reach()) : std::min(farthest, Reach());
        }
        input->CraneMove(0);
        EXPECT_NEAR(farthest, c.edge, 0.03f);
        StepSeconds(10.0);
        EXPECT_NEAR(Reach(), c.edge, 0.03f);
        EXPECT_LT(HookSwing(), 0.1f);  // the hook hangs over the edge of the ring
    }
}

// The rope shortens to just below 0 and no further, lengthens until the hook is at its lowest
// stop, is written into the joint every step of a lift (limit only, the joint's other settings
// kept), and the hook hangs at that length.
TEST_F(CraneTest, TheRopeLengthStaysWithinItsLimitsAndTheHookHangsAtIt) {
    BuildCrane();
    const SoftJointLimit authored = crane->_joint->linearLimit();
    input->CraneLift(-1);
    float lowest = 100.0f, worst = 0.0f;
    for (int i = 0; i < 600; ++i) {
        Step(1);
        lowest = std::min(lowest, HookHeight());
        worst = std::max(worst, RopeDistance() - crane->_hookDistance);
    }
    EXPECT_GT(lowest, CraneController::kMinHookHeight - 0.1f);
    EXPECT_NEAR(HookHeight(), CraneController::kMinHookHeight, 0.1f);
    EXPECT_LT(worst, 0.02f);
    // Still held down at the stop: the length stays, and it is written again every step.
    const float bottom = crane->_hookDistance;
    crane->_joint->SetLinearLimit({1.0f, 0.3f, 0.1f});
    StepSeconds(0.5);
    EXPECT_EQ(crane->_hookDistance, bottom);
    EXPECT_EQ(crane->_joint->linearLimit().limit, bottom);
    EXPECT_FLOAT_EQ(crane->_joint->linearLimit().bounciness, 0.3f);
    EXPECT_FLOAT_EQ(crane->_joint->linearLimit().contactDistance, 0.1f);
    crane->_joint->SetLinearLimit({bottom, authored.bounciness, authored.contactDistance});

    // Hoisting at full speed: the hook follows the winch within a couple of centimetres.
    input->CraneLift(1);
    StepSeconds(0.3);
    worst = 0.0f;
    while (crane->_hookDistance > 1.0f) {
        Step(1);
        worst = std::max(worst, std::fabs(RopeDistance() - crane->_hookDistance));
    }
    EXPECT_LT(worst, 0.03f);
    // From 0.02 one more step of 0.05 takes it to -0.03, and there it stays.
    input->CraneLift(0);
    crane->_hookDistance = 0.02f;
    input->CraneLift(1);
    StepSeconds(1.0);
    EXPECT_NEAR(crane->_hookDistance, -0.03f, 1e-6f);
    EXPECT_NEAR(crane->_joint->linearLimit().limit, -0.03f, 1e-6f);
    EXPECT_NEAR(HookHeight(), CraneRig::kHookTopHeight, 0.05f);  // rope all in

    // Pay out half way and let it hang: the rope is as long as the crane says, and drawn so.
    input->CraneLift(-1);
    StepSeconds(2.0);
    input->CraneLift(0);
    StepSeconds(5.0);
    const float length = crane->_hookDistance;
    EXPECT_GT(length, 4.0f);
    EXPECT_NEAR(RopeDistance(), length, 0.005f);
    EXPECT_LT(HookSwing(), 0.05f);
    EXPECT_NEAR(root->FindDescendant("Rope")->GetComponent<RopeLine>()->Length(), length, 0.01f);
}

// The lowest stop is measured from the crane's own base, and it holds for a swinging hook:
// paying out while the hook swings high must not let it dip below the stop when it swings back.
TEST_F(CraneTest, TheHookStopsJustAboveTheCranesFloorEvenWhileSwinging) {
    struct Case {
        float base;
        bool swinging;
    };
    for (const Case& c : {Case{0.0f, true}, Case{6.0f, false}, Case{6.0f, true}}) {
        SCOPED_TRACE(std::to_string(c.base) + (c.swinging ? " swinging" : " still"));
        if (root) GameObject::Destroy(root);
        StepSeconds(0.1);
        BuildCrane({40.0f * c.base, c.base, 0.0f});
        if (c.swinging) {
            // Slew hard, then reverse, so the hook swings wide while the rope pays out.
            input->CraneRotate(1);
            StepSeconds(2.0);
            input->CraneRotate(-1);
            StepSeconds(0.5);
        }
        input->CraneLift(-1);
        float lowest = 100.0f;
        for (int i = 0; i < 720; ++i) {
            Step(1);
            lowest = std::min(lowest, HookHeight());
        }
        input->CraneLift(0);
        input->CraneRotate(0);
        StepSeconds(6.0);
        EXPECT_GT(lowest, CraneController::kMinHookHeight - 0.1f);
        EXPECT_NEAR(HookHeight(), CraneController::kMinHookHeight, 0.1f);
    }
}

TEST_F(CraneTest, ACaughtUnitHangsOnTheHookAndMovesWithItAndReleaseDropsItOnTheGround) {
    BuildCrane();
    GameObject* logs = SpawnLogs(UnderHook() + Vector3(0.0f, 0.25f, 0.0f));
    Settle();
    ASSERT_TRUE(LowerOntoCargo());
    EXPECT_EQ(crane->_hookController->cargo.get(), logs);
    const Vector3 at = logs->transform().position();
    input->CraneCatch(true);
    auto* body = logs->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(logs->parent(), crane->_hookController->gameObject());
    ASSERT_EQ(crane->Cargoes().size(), 1u);
    EXPECT_EQ(crane->Cargoes()[0].get(), logs);
    EXPECT_LT(glm::length(logs->transform().position() - at), 1e-4f);  // caught where it lay
    const Vector3 onHook = logs->transform().localPosition();

    input->CraneLift(1);
    input->CraneMove(1);
    input->CraneRotate(1);
    input->CraneRotateHook(1);
    float drift = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Step(1);
        drift = std::max(drift, glm::length(logs->transform().localPosition() - onHook));
        drift = std::max(drift, glm::length(body->position() - logs->transform().position()));
    }
    input->CraneLift(0);
    input->CraneMove(0);
    input->CraneRotate(0);
    input->CraneRotateHook(0);
    EXPECT_LT(drift, 1e-3f);
    StepSeconds(6.0);  // coming to rest with the unit still on the hook
    EXPECT_EQ(logs->parent(), crane->_hookController->gameObject());
    const Vector3 carried = logs->transform().position();
    EXPECT_GT(carried.y, 3.0f);
    EXPECT_GT(std::hypot(carried.x - at.x, carried.z - at.z), 1.0f);

    input->CraneCatch(false);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(logs->parent(), nullptr);
    EXPECT_TRUE(crane->Cargoes().empty());
    EXPECT_LT(glm::length(logs->transform().position() - carried), 1e-4f);  // let go where it hung
    StepSeconds(4.0);
    EXPECT_NEAR(logs->transform().position().y, 0.25f, 0.05f);  // lying on the ground
    EXPECT_LT(
        std::hypot(logs->transform().position().x - carried.x, logs->transform().position().z - carried.z),
        1.0f);                                    // about straight down
    EXPECT_FALSE(crane->_hookController->cargo);  // it fell out of the hook's volume
}

// A unit swung partly into something solid (a bin's wall, a stack) and let go there first rises
// clear of it: made dynamic inside the solid, the solver would throw it out.
TEST_F(CraneTest, AUnitLetGoPartlyInsideSomethingSolidRisesClearAndSettlesOnTop) {
    BuildCrane();
    GameObject* logs = SpawnLogs(UnderHook() + Vector3(0.0f, 0.25f, 0.0f));
    Settle();
    ASSERT_TRUE(LowerOntoCargo());
    input->CraneCatch(true);
    input->CraneLift(1);
    StepSeconds(1.0);
    input->CraneLift(0);
    StepSeconds(4.0);
    const Vector3 held = logs->transform().position();
    ASSERT_GT(held.y, 2.0f);
    // A block whose top lies 0.2 m above the held log's underside (the log is 0.5 m thick).
    const float top = held.y - 0.25f + 0.2f;
    GameObject* block = GameObject::Create("Block");
    block->transform().SetPosition({held.x, top - 0.5f, held.z});
    block->AddComponent<BoxCollider>()->SetSize({6.0f, 1.0f, 6.0f});
    Step(1);

    input->CraneCatch(false);
    EXPECT_GE(logs->transform().position().y - 0.25f, top - 1e-3f);  // lifted clear at once
    auto* body = logs->GetComponent<Rigidbody>();
    float fastest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Step(1);
        fastest = std::max(fastest, glm::length(body->velocity()));
    }
    EXPECT_LT(fastest, 1.5f);  // a short drop onto the block, never thrown
    EXPECT_NEAR(logs->transform().position().y, top + 0.25f, 0.05f);
}

// Nothing under the hook, something that is not cargo, or a unit beside the hook: a catch takes
// nothing and the rig is unchanged.
TEST_F(CraneTest, CatchingWithNoCargoUnderTheHookCatchesNothing) {
    BuildCrane();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform().SetPosition(UnderHook() + Vector3(0.0f, 0.4f, 0.0f));
    crate->AddComponent<BoxCollider>()->SetSize(Vector3(0.8f));
    crate->AddComponent<Rigidbody>()->SetMass(100.0f);
    GameObject* beside = SpawnLogs(UnderHook() + Vector3(3.0f, 0.25f, 0.0f));
    Settle();
    EXPECT_FALSE(LowerOntoCargo());  // reaches its stop without finding cargo
    const size_t children = crane->_hookController->gameObject()->children().size();
    input->CraneCatch(true);
    EXPECT_TRUE(crane->Cargoes().empty());
    EXPECT_EQ(crane->_hookController->gameObject()->children().size(), children);
    EXPECT_EQ(crate->parent(), nullptr);
    EXPECT_FALSE(crate->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(beside->parent(), nullptr);
    EXPECT_FALSE(beside->GetComponent<Rigidbody>()->isKinematic());
    // A release with nothing held changes nothing either.
    input->CraneCatch(false);
    EXPECT_TRUE(crane->Cargoes().empty());
    EXPECT_EQ(crate->parent(), nullptr);
}

// The hook remembers the latest unit to enter its volume and forgets it when that one leaves,
// even with another unit still inside.
TEST_F(CraneTest, TheHookRemembersTheLatestUnitUntilThatOneLeaves) {
    BuildCrane();
    const Vector3 hook = crane->_hookController->transform()->position();
    auto unit = [&](const char* name) {
        GameObject* o = GameObject::Create(name);
        o->SetTag(CargoObject::kTag);
        o->transform().SetPosition(hook + Vector3(0.0f, 0.0f, 8.0f));
        o->AddComponent<BoxCollider>()->SetSize(Vector3(0.3f));
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return o;
    };
    GameObject* first = unit("First");
    GameObject* second = unit("Second");
    auto put = [&](GameObject* o, bool inside) {
        const Vector3 h = crane->_hookController->transform()->position();
        o->transform().SetPosition(h + Vector3(inside ? 0.25f : 8.0f, 0.0f, o == first ? 0.25f : -0.25f));
        StepSeconds(0.1);
    };
    struct Move {
        GameObject* unit;
        bool inside;
        GameObject* remembered;
    };
    const std::vector<Move> moves = {
        {first, true, first},     {second, true, second},  // a later entry replaces an earlier one
        {second, false, nullptr},                          // the remembered one leaves: none
        {first, false, nullptr},  {first, true, first},    // until one enters again
        {second, true, second},   {first, false, second},  // another leaving changes nothing
    };
    for (size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(i);
        put(moves[i].unit, moves[i].inside);
        EXPECT_EQ(crane->_hookController->cargo.get(), moves[i].remembered);
    }
}

// A catch takes the unit under the hook once; with two units held a release frees both.
TEST_F(CraneTest, ReleaseFreesEveryHeldUnitAndEmptiesTheList) {
    BuildCrane();
    GameObject* a = SpawnLogs(UnderHook() + Vector3(0.0f, 0.25f, 0.0f));
    GameObject* b = SpawnLogs(UnderHook() + Vector3(4.0f, 0.25f, 0.0f));
    Settle();
    ASSERT_TRUE(LowerOntoCargo());
    input->CraneCatch(true);
    input->CraneCatch(true);  // the same unit again: still one entry
    EXPECT_EQ(crane->Cargoes().size(), 1u);
    crane->_hookController->cargo = b;  // as if b had entered the volume too
    input->CraneCatch(true);
    ASSERT_EQ(crane->Cargoes().size(), 2u);
    EXPECT_EQ(b->parent(), crane->_hookController->gameObject());
    input->CraneLift(1);
    StepSeconds(1.0);
    input->CraneLift(0);
    for (GameObject* unit : {a, b}) EXPECT_GT(unit->transform().position().y, 1.5f);
    input->CraneCatch(false);
    EXPECT_TRUE(crane->Cargoes().empty());
    StepSeconds(4.0);
    for (GameObject* unit : {a, b}) {
        EXPECT_EQ(unit->parent(), nullptr);
        EXPECT_FALSE(unit->GetComponent<Rigidbody>()->isKinematic());
        EXPECT_NEAR(unit->transform().position().y, 0.25f, 0.05f);
    }
}

// A disabled crane hears no input: a value raised meanwhile does not act once it is enabled.
TEST_F(CraneTest, ADisabledCraneIgnoresTheControls) {
    BuildCrane();
    crane->SetEnabled(false);
    input->CraneRotate(1);
    input->CraneLift(1);
    crane->SetEnabled(true);
    StepSeconds(1.0);
    EXPECT_NEAR(Heading(), 0.0f, 1e-3f);
    EXPECT_EQ(crane->_hookDistance, CraneRig::kStartRope);
    input->CraneRotate(1);
    StepSeconds(1.0);
    EXPECT_GT(Heading(), 0.02f);
}

// Left alone, the trolley and the hook stay awake, so the crane answers at once however long it
// stood.
TEST_F(CraneTest, AnIdleCraneNeverFallsAsleep) {
    BuildCrane();
    StepSeconds(8.0);
    EXPECT_FALSE(crane->_truck->IsSleeping());
    EXPECT_FALSE(crane->_hook->IsSleeping());
}

// The bay places the rig at its spawn point after the scene has run a little: the whole rig
// moves with its root, the jib still turns about the tower and the hook still hangs on its rope.
TEST_F(CraneTest, TheRigWorksWhereverItsRootIsPlaced) {
    BuildCrane();
    const Vector3 spawn(30.0f, 0.0f, -20.0f);
    root->transform().SetPosition(spawn);
    root->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    StepSeconds(2.0);
    const Vector3 jibFoot = crane->_rotator->transform()->position();
    EXPECT_LT(glm::length(jibFoot - (spawn + Vector3(0.0f, CraneRig::kJibHeight, 0.0f))), 0.01f);
    EXPECT_NEAR(Reach(), CraneRig::kStartReach, 0.02f);
    EXPECT_NEAR(crane->_truck->transform()->position().x, spawn.x + CraneRig::kStartReach, 0.05f);
    EXPECT_NEAR(RopeDistance(), CraneRig::kStartRope, 0.01f);
    EXPECT_LT(HookSwing(), 0.05f);
    input->CraneRotate(1);
    input->CraneMove(1);
    StepSeconds(3.0);
    input->CraneRotate(0);
    input->CraneMove(0);
    StepSeconds(3.0);
    EXPECT_LT(glm::length(crane->_rotator->transform()->position() - jibFoot), 0.02f);
    EXPECT_GT(Reach(), CraneRig::kStartReach + 1.0f);
    const Vector3 local =
        crane->_rotator->transform()->InverseTransformPoint(crane->_truck->transform()->position());
    EXPECT_NEAR(local.x, 0.0f, 0.02f);  // on the jib's line
    EXPECT_NEAR(RopeDistance(), CraneRig::kStartRope, 0.01f);
    GameObject* target = GameObject::Find(CraneRig::kCameraTargetName);
    ASSERT_NE(target, nullptr);
    EXPECT_NEAR(target->transform().position().y, spawn.y + CraneRig::kCameraTargetHeight, 0.05f);
}

// During a purchase the trailer's bed lets the crane go the moment a carried unit reaches it:
// the unit falls free of the hook and the bed takes it into its first slot.
TEST_F(CraneTest, ABedReachedByACarriedUnitReleasesTheHook) {
    GameObject* app = GameObject::Find("App");
    app->AddComponent<GameEvents>();
    app->AddComponent<LocationEvents>();
    PlayerData::point.SetAction(LocationAction::Purchase);
    BuildCrane();
    // A drawbar trailer lengthwise under the jib, its bed centred 15.5 m out.
    GameObject* set =
        Resources::Instantiate("App/Prefabs/Trailers/trailer_timber_hitch_single", Vector3(0.0f));
    auto* bed = set->GetComponent<TrailerController>()->CargoControllers().at(0);
    set->transform().SetPosition(Vector3(0.0f, 0.0f, 15.5f) - bed->transform()->position());
    GameObject* logs = SpawnLogs(UnderHook() + Vector3(0.0f, 0.25f, 0.0f));
    Settle(2.0);
    ASSERT_TRUE(LowerOntoCargo());
    input->CraneCatch(true);
    input->CraneLift(1);
    StepSeconds(2.0);
    input->CraneLift(0);
    input->CraneMove(1);
    ASSERT_TRUE(StepUntil([&] { return Reach() > 15.4f; }, 900));
    input->CraneMove(0);
    StepSeconds(3.0);  // let the swing die down
    ASSERT_TRUE(crane->Cargoes().size() == 1u);
    input->CraneLift(-1);
    ASSERT_TRUE(StepUntil([&] { return crane->Cargoes().empty(); }, 600));
    input->CraneLift(0);
    EXPECT_FALSE(logs->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(logs->parent(), bed->gameObject());
    ASSERT_EQ(bed->Cargo().size(), 1u);
    EXPECT_EQ(bed->Cargo()[0].get(), logs);
    StepSeconds(2.0);
    EXPECT_EQ(logs->parent(), bed->gameObject());  // still aboard
    EXPECT_EQ(CargoFormat::Read(PlayerData::cargo.GetItems(bed->Index())).records.size(), 1u);
}

// During an import a unit caught on the bed and lifted out of the bed's volume leaves the
// trailer's list and stays on the hook.
TEST_F(CraneTest, AUnitLiftedOffABedDuringAnImportStaysOnTheHook) {
    GameObject* app = GameObject::Find("App");
    app->AddComponent<GameEvents>();
    app->AddComponent<LocationEvents>();
    PlayerData::point.SetAction(LocationAction::Import);
    BuildCrane();
    GameObject* set =
        Resources::Instantiate("App/Prefabs/Trailers/trailer_timber_hitch_single", Vector3(0.0f));
    auto* bed = set->GetComponent<TrailerController>()->CargoControllers().at(0);
    set->transform().SetPosition(Vector3(0.0f, 0.0f, 15.5f) - bed->transform()->position());
    input->CraneLift(1);
    input->CraneMove(1);
    ASSERT_TRUE(StepUntil([&] { return Reach() > 15.4f; }, 900));
    input->CraneMove(0);
    input->CraneLift(0);
    StepSeconds(4.0);
    const float bedTop = bed->transform()->position().y + VehicleTemplates::kBedTop;
    GameObject* logs = SpawnLogs(UnderHook() + Vector3(0.0f, bedTop + 0.25f, 0.0f));
    StepSeconds(1.0);
    ASSERT_EQ(bed->Cargo().size(), 1u);
    ASSERT_TRUE(LowerOntoCargo());
    input->CraneCatch(true);
    EXPECT_EQ(logs->parent(), crane->_hookController->gameObject());
    input->CraneLift(1);
    StepSeconds(2.0);
    input->CraneLift(0);
    EXPECT_TRUE(bed->Cargo().empty());
    EXPECT_EQ(logs->parent(), crane->_hookController->gameObject());
    ASSERT_EQ(crane->Cargoes().size(), 1u);
    EXPECT_TRUE(logs->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_GT(logs->transform().position().y, bedTop + 3.0f);
    EXPECT_EQ(PlayerData::cargo.GetItems(bed->Index()), "");
}

// Moves the crane to its place when the bay starts, as the bay's set-up does.
class PlaceAtStart : public Component {
public:
    Transform* _crane = nullptr;
    Vector3 _position{0.0f};
    float _yaw = 0.0f;

protected:
    void Start() override { _crane->SetPositionAndRotation(_position, math::Euler({0.0f, _yaw, 0.0f})); }
};

// Built by a scene builder (the life cycle runs after it) and put at its spawn point in a
// component's Start, whichever runs first in that frame: the rig arrives whole and works.
TEST_F(CraneTest, ARigBuiltWithASceneAndPlacedAtItsStartWorks) {
    GameObject::DontDestroyOnLoad(GameObject::Find("App"));
    const Vector3 spawn(-25.0f, 0.0f, 12.0f);
    SceneManager::Register("CraneBay", [spawn](Scene&) {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
        GameObject* rig = CraneRig::Build(nullptr);
        auto* place = GameObject::Create("Setup")->AddComponent<PlaceAtStart>();
        place->_crane = &rig->transform();
        place->_position = spawn;
        place->_yaw = -90.0f;
    });
    SceneManager::LoadScene("CraneBay");
    StepSeconds(2.0);
    GameObject* rig = GameObject::Find("Crane");
    ASSERT_NE(rig, nullptr);
    root = rig;
    crane = rig->GetComponent<CraneController>();
    EXPECT_LT(glm::length(crane->_rotator->transform()->position() -
                          (spawn + Vector3(0.0f, CraneRig::kJibHeight, 0.0f))),
              0.01f);
    EXPECT_NEAR(crane->_truck->transform()->position().x, spawn.x - CraneRig::kStartReach, 0.05f);
    EXPECT_NEAR(RopeDistance(), CraneRig::kStartRope, 0.01f);
    EXPECT_LT(HookSwing(), 0.05f);
    const float heading = Heading();
    input->CraneRotate(1);
    input->CraneLift(1);
    StepSeconds(1.0);
    EXPECT_GT(Heading() - heading, 0.05f);
    EXPECT_LT(crane->_hookDistance, CraneRig::kStartRope - 2.0f);
}

}  // namespace
