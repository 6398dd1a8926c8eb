#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "content/models/CraneRig.h"

#include "core/events/InputEvents.h"
#include "location/BaySceneFixture.h"
#include "location/CargoObject.h"
#include "location/CraneController.h"
#include "location/HookController.h"
#include "location/PointManager.h"
#include "world/VehicleCameraController.h"
#include "support/TutorialCargo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"

namespace {

int Records(const std::string& cargo) { return static_cast<int>(std::count(cargo.begin(), cargo.end(), ';')); }

class CraneBayTest : public BaySceneTest {
protected:
    CraneController* Crane() const {
        GameObject* o = GameObject::Find("Crane");
        return o ? o->GetComponent<CraneController>() : nullptr;
    }
    bool TrainFrozen() const {
        bool frozen = BayVisit::truck && BayVisit::truck->GetComponent<Rigidbody>()->isKinematic();
        for (VehiclePhysics* body : Trailers()->Trailers()) frozen = frozen && body->rigidbody()->isKinematic();
        return frozen;
    }
};

// The holds a player at the forest presses to take a Log from the belt's crane end (heading 180,
// about 9.6 m out) to slot 0 and then slot 1 of the timber trailer parked in the loading area
// (heading -61, about 8.7 m out). They were found once against this yard and stay fixed: the
// simulation repeats bit for bit, so a change of rig, bay or bed that breaks a manual load breaks
// this script.
constexpr const char* kForestTwoLogs =
    "tap loadingButton\ntap SelectManual\ntap purchaseButton\n"
    // Round to the belt, in a little, and down onto the first Log waiting at the end stop.
    "hold CraneRotate:1 16\nhold CraneMove:-1 1.7\nwait 4\nhold CraneLift:-1 1.7\nwait 1\n"
    "tap CraneCatch\nhold CraneLift:1 1.5\nwait 1\n"
    // Over the bed and down: the bed takes it and lets go of the hook.
    "hold CraneRotate:1 10.7\nhold CraneMove:-1 2.2\nwait 5\nhold CraneLift:-1 1.0\nwait 2\n"
    // The second Log, bought while the crane swings back.
    "tap purchaseButton\nhold CraneLift:1 1.0\nhold CraneRotate:-1 10.7\nhold CraneMove:1 1.5\nwait 4\n"
    "hold CraneLift:-1 1.5\nwait 1\ntap CraneCatch\nhold CraneLift:1 1.5\n"
    "hold CraneRotate:1 10.7\nhold CraneMove:-1 3.0\nwait 5\nhold CraneLift:-1 1.0\nwait 2\n";

// A crane-mode purchase through the real controls: each press takes one Log of stock and no
// coins, the belt brings it to the crane, and the bed it is lowered onto takes it into its next
// slot, lets go of the hook and saves it. The truck and trailer stand frozen while the crane is
// selected and are free again after switching back.
TEST_F(CraneBayTest, TwoLogsBoughtWithTheCraneLieInTheTimberBedsSlotsAndCostOnlyStock) {
    Visit("forest", LocationAction::Purchase, ResourceType::Logs);
    PlayerData::sources["forest"].Resources().SetLogs(5);
    PlayerData::general.SetCoins(500);
    KeyValueStore::Current().SetInt("gm_tutorial_complete", 1);
    // The player drives with the second view; the crane's is the third.
    PlayerData::settings.SetActiveCamera(1);
    LoadBay();
    ASSERT_TRUE(DriveIntoLoadingArea());
    auto* cameras = SceneManager::FindObjectOfType<VehicleCameraController>();
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(cameras->ShownCamera(), 1);
    Play(kForestTwoLogs);
    EXPECT_EQ(cameras->ShownCamera(), 2);
    EXPECT_TRUE(TrainFrozen());
    const BedCheck beds = CheckBeds(Trailers(), ResourceType::Logs);
    EXPECT_EQ(beds.units, 2);
    EXPECT_LT(beds.worstSlotError, 0.01f);
    EXPECT_TRUE(Crane()->Cargoes().empty());
    EXPECT_EQ(PlayerData::sources["forest"].Resources().Logs(), 3);
    EXPECT_EQ(PlayerData::general.Coins(), 500);
    EXPECT_EQ(Records(PlayerData::cargo.GetItems(1)), 2);
    Play("tap ChangeControls\nwait 0.5\n");
    EXPECT_EQ(cameras->ShownCamera(), 1);
    EXPECT_EQ(PlayerData::settings.ActiveCamera(), 1);
    EXPECT_FALSE(BayVisit::truck->GetComponent<Rigidbody>()->isKinematic());
    for (VehiclePhysics* body : Trailers()->Trailers()) EXPECT_FALSE(body->rigidbody()->isKinematic());
    // Standing on the unfrozen bed, the two Logs stay in their slots and in the save.
    StepSeconds(2.0);
    EXPECT_LT(CheckBeds(Trailers(), ResourceType::Logs).worstSlotError, 0.05f);
    EXPECT_EQ(Records(PlayerData::cargo.GetItems(1)), 2);
}

// An import with the crane at the sawmill: the top Log of the tutorial's five is lifted off the
// bed (which drops it from its list and its save), swung out over the drop zone and let go; the
// zone credits the factory with it.
TEST_F(CraneBayTest, ALogLiftedOffTheBedIntoTheDropZoneIsCreditedToTheSawmill) {
    Visit("sawmill", LocationAction::Import, ResourceType::Logs);
    PlayerData::cargo.SetItems(TutorialLogs(), 1);
    PlayerData::factories["sawmill"].Resources().SetLogs(0);
    KeyValueStore::Current().SetInt("gm_tutorial_complete", 1);
    LoadBay();
    ASSERT_TRUE(DriveIntoLoadingArea());
    Play("tap loadingButton\ntap SelectManual\n"
         "hold CraneRotate:-1 5.45\nhold CraneMove:-1 2.2\nwait 4\n"
         "hold CraneLift:-1 1.5\nwait 1\ntap CraneCatch\nhold CraneLift:1 1.5\nwait 1\n");
    ASSERT_EQ(Crane()->Cargoes().size(), 1u);
    EXPECT_EQ(Trailers()->GetCargoAmount(), 4);
    EXPECT_EQ(Records(PlayerData::cargo.GetItems(1)), 4);
    EXPECT_EQ(PlayerData::factories["sawmill"].Resources().Logs(), 0);
    Play("hold CraneRotate:-1 10.6\nhold CraneMove:1 6\nwait 5\ntap CraneCatch\nwait 3\n");
    EXPECT_TRUE(Crane()->Cargoes().empty());
    EXPECT_EQ(PlayerData::factories["sawmill"].Resources().Logs(), 1);
    EXPECT_EQ(Trailers()->GetCargoAmount(), 4);
    EXPECT_EQ(Records(PlayerData::cargo.GetItems(1)), 4);
}

// The hook goes down to 0.3 m above the yard's floor, and a held Log is kinematic: it would pass
// through the belt (or a bed, or a bin's wall) on its way down. Lowered over the reversed belt it
// is set down on the belt's top instead, and let go there the belt takes it to the drop zone,
// which credits it.
TEST_F(CraneBayTest, ALogLoweredOntoTheReversedBeltStopsOnItsTopAndRidesIntoTheDropZone) {
    Visit("sawmill", LocationAction::Import, ResourceType::Logs);
    PlayerData::cargo.SetItems(TutorialLogs(), 1);
    PlayerData::factories["sawmill"].Resources().SetLogs(0);
    KeyValueStore::Current().SetInt("gm_tutorial_complete", 1);
    LoadBay();
    ASSERT_TRUE(DriveIntoLoadingArea());
    Play("tap loadingButton\ntap SelectManual\n"
         "hold CraneRotate:-1 5.45\nhold CraneMove:-1 2.2\nwait 4\n"
         "hold CraneLift:-1 1.5\nwait 1\ntap CraneCatch\nhold CraneLift:1 1.5\nwait 1\n"
         // Round over the belt's crane end, and the down button held for as long as it takes to
         // reach the floor.
         "hold CraneRotate:-1 10.6\nwait 5\nhold CraneLift:-1 5\nwait 1\n");
    ASSERT_EQ(Crane()->Cargoes().size(), 1u);
    Ref<GameObject> log(Crane()->Cargoes().front().get());
    const float beltTop = 1.0f, radius = 0.25f;
    const Vector3 held = log->transform().position();
    EXPECT_GT(held.y - radius, beltTop - 0.02f);
    EXPECT_LT(held.y - radius, beltTop + 0.15f);
    // Let go, it rides the belt (lifted clear first if its end touched the end stop) away from
    // the crane, never falling below the belt's top.
    Play("tap CraneCatch\n");
    float lowest = 100.0f;
    ASSERT_TRUE(StepUntil([&] {
        if (log) lowest = std::min(lowest, log->transform().position().y - radius);
        return PlayerData::factories["sawmill"].Resources().Logs() == 1;
    }, 60 * 15));
    EXPECT_GT(lowest, beltTop - 0.05f);
    EXPECT_EQ(Trailers()->GetCargoAmount(), 4);
}

// Worst figures seen over a run of random crane inputs.
struct RigWorst {
    float speed = 0.0f;         // m/s, any body of the rig
    float unitSpeed = 0.0f;     // m/s, the Log
    float spin = 0.0f;          // rad/s
    float ropeOver = 0.0f;      // how far the hook hung beyond its rope, metres
    float hookLow = 100.0f;     // lowest hook height above the floor
    float unitLow = 100.0f;     // lowest centre of a free unit above the floor
    float restLow = 100.0f;     // lowest centre of a unit come to rest after its release
    float releaseGain = 0.0f;   // energy a released unit gained, J/kg, in its first two seconds
    float reachOut = 0.0f;      // how far the trolley ran beyond its rails' ends
    bool finite = true;
    int releases = 0;
};

// Ten minutes of a seeded random player at the crane controls, in the real bay, with the hook
// empty and with a Log on it (released now and then, wherever the rig happens to be, and caught
// again under the hook): every body stays finite and within sane speeds, the hook on its rope and
// above the floor, and a released Log falls from where it hung without being thrown out of
// anything it was let go inside.
TEST_F(CraneBayTest, TenMinutesOfRandomCraneInputsKeepTheRigAndItsLoadSound) {
    for (const bool withUnit : {false, true}) {
        SCOPED_TRACE(withUnit ? "with a Log" : "empty hook");
        BayVisit::Clear();
        Visit("forest", LocationAction::Purchase, ResourceType::Logs);
        LoadBay(/*autodrive=*/false);
        CraneController* crane = Crane();
        ASSERT_NE(crane, nullptr);
        InputEvents* in = InputEvents::current;
        const float floor = crane->transform()->position().y;
        Ref<GameObject> unit;
        auto catchUnit = [&] {
            if (!unit) unit = Ref<GameObject>(CargoObject::Spawn("Logs", nullptr));
            Rigidbody* body = unit->GetComponent<Rigidbody>();
            body->SetVelocity(Vector3(0.0f));
            body->SetAngularVelocity(Vector3(0.0f));
            unit->transform().SetPositionAndRotation(crane->_hook->transform()->position() - Vector3(0.0f, 0.1f, 0.0f),
                                                     crane->_hook->transform()->rotation());
            Step(3);
            in->CraneCatch(true);
            return crane->Cargoes().size() == 1;
        };
        if (withUnit) {
            ASSERT_TRUE(catchUnit());
        }

        std::mt19937 random(withUnit ? 1313u : 7u);
        RigWorst worst;
        const Rigidbody* bodies[] = {crane->_rotator, crane->_truck, crane->_hook, crane->_hookRotator};
        double releasedAt = -1.0, time = 0.0, nextInput = 0.0;
        float releaseEnergy = -1e30f;
        const double frame = 1.0 / 60.0;
        for (int i = 0; i < 60 * 600; ++i, time += frame) {
            if (time >= nextInput) {
                const int axis = std::uniform_int_distribution<int>(-1, 1)(random);
                switch (std::uniform_int_distribution<int>(0, 3)(random)) {
                    case 0: in->CraneRotate(axis); break;
                    case 1: in->CraneMove(axis); break;
                    case 2: in->CraneLift(axis); break;
                    default: in->CraneRotateHook(axis); break;
                }
                nextInput = time + std::uniform_real_distribution<double>(0.2, 3.0)(random);
                if (withUnit && releasedAt < 0.0 && std::uniform_int_distribution<int>(0, 9)(random) == 0) {
                    releaseEnergy = -1e30f;
                    in->CraneCatch(false);
                    releasedAt = time;
                    ++worst.releases;
                }
            }
            Step(1);
            for (const Rigidbody* b : bodies) {
                const Vector3 p = b->transform()->position();
                const Quaternion q = b->transform()->rotation();
                worst.finite = worst.finite && std::isfinite(p.x + p.y + p.z) && std::isfinite(q.x + q.y + q.z + q.w);
                worst.speed = std::max(worst.speed, glm::length(b->velocity()));
                worst.spin = std::max(worst.spin, glm::length(b->angularVelocity()));
            }
            worst.ropeOver = std::max(worst.ropeOver, crane->_joint->currentDistance() -
                                                          std::max(0.0f, crane->_hookDistance));
            worst.hookLow = std::min(worst.hookLow, crane->_hook->transform()->position().y - floor);
            const Vector3 t = crane->_truck->transform()->position() - crane->transform()->position();
            const float reach = std::hypot(t.x, t.z);
            worst.reachOut = std::max({worst.reachOut, CraneRig::kMinReach - reach, reach - CraneRig::kMaxReach});
            if (unit) {
                const Vector3 p = unit->transform().position();
                const Rigidbody* body = unit->GetComponent<Rigidbody>();
                worst.finite = worst.finite && std::isfinite(p.x + p.y + p.z);
                worst.unitSpeed = std::max(worst.unitSpeed, glm::length(body->velocity()));
                if (releasedAt >= 0.0) {
                    worst.unitLow = std::min(worst.unitLow, p.y - floor);
                    const double since = time - releasedAt;
                    // Energy per kilogram, moving, turning and raised: falling and landing only
                    // trade or lose it; a unit let go inside a body is pushed out with more.
                    const Vector3 w = glm::inverse(unit->transform().rotation()) * body->angularVelocity();
                    const Vector3 d = unit->GetComponent<BoxCollider>()->size();
                    const Vector3 inertia = Vector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y) / 12.0f;
                    const float energy = 0.5f * glm::dot(body->velocity(), body->velocity()) +
                                         0.5f * glm::dot(inertia * w, w) - Physics::gravity().y * p.y;
                    if (releaseEnergy < -1e20f) releaseEnergy = energy;
                    if (since < 2.0) worst.releaseGain = std::max(worst.releaseGain, energy - releaseEnergy);
                }
            }
            // Lying where it fell for a while (or taken by the drop zone), then a Log is taken up
            // again under the hook.
            if (releasedAt >= 0.0 && time - releasedAt > 4.0) {
                if (unit) worst.restLow = std::min(worst.restLow, unit->transform().position().y - floor);
                ASSERT_TRUE(catchUnit());
                releasedAt = -1.0;
            }
        }
        std::printf("%s: speed %.2f unit %.2f spin %.2f ropeOver %.3f hookLow %.2f unitLow %.2f restLow %.2f gain %.2f reachOut %.3f releases %d\n",
                    withUnit ? "with a Log" : "empty hook", worst.speed, worst.unitSpeed, worst.spin, worst.ropeOver, worst.hookLow,
                    worst.unitLow, worst.restLow, worst.releaseGain, worst.reachOut, worst.releases);
        EXPECT_TRUE(worst.finite);
        EXPECT_LT(worst.speed, 15.0f);
        // Let go from the top of the hook's travel, a Log hits the ground at about 15 m/s.
        EXPECT_LT(worst.unitSpeed, 20.0f);
        // With the rope all in, the block swings as a 0.6 m pendulum under the trolley; slewing
        // hard swings it up to about 8 rad/s, but nothing spins up without bound.
        EXPECT_LT(worst.spin, 10.0f);
        EXPECT_LT(worst.ropeOver, 0.3f);
        EXPECT_GT(worst.hookLow, 0.0f);
        EXPECT_LT(worst.reachOut, 0.3f);
        if (withUnit) {
            EXPECT_GT(worst.releases, 5);
            // A Log is 0.5 m thick. Landing at up to 15 m/s it dips into the floor by at most a
            // step's travel (0.3 m), never falls through it, and comes to rest on top of it.
            EXPECT_GT(worst.unitLow, -0.05f);
            EXPECT_GT(worst.restLow, 0.2f);
            // Falling and landing only trade or lose energy; a unit let go inside a body would be
            // thrown out of it with more (1 J/kg is a fall of 10 cm).
            EXPECT_LT(worst.releaseGain, 1.0f);
        }
        in->CraneRotate(0), in->CraneMove(0), in->CraneLift(0), in->CraneRotateHook(0);
    }
}

}  // namespace
