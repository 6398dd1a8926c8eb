/*
 * Builds trucks and trailers in a test scene, steps the physics, and checks hitching, shifting,
 * steering, braking, freezing and repeatability. The vehicle tests follow one path: lay ground,
 * make vehicles, step until their modules exist, then set inputs and read speeds, gears and
 * positions. Hitching before those steps would dereference a null hitch. Inputs keep their value
 * until set again, so a later phase of a test runs on what an earlier one left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "PhysicsTest.h"
#include "TruckRig.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "support/TestRuntime.h"

using namespace physics_test;

namespace {
// The angle is in degrees about the vertical: facing +Z gives 0 and facing +X gives atan2(1, 0) ×
// 57.2958 = 90. It jumps from 180 to -180 where the vehicle faces -Z.
float Heading(const VehiclePhysics* v) {
    const Vector3 f = v->transform()->forward();
    return std::atan2(f.x, f.z) * 57.2958f;
}
}  // namespace

class VehicleTest : public PhysicsTest {
protected:
    // The second of stepping brings up the modules and lets the body settle on its wheels, so
    // callers can use the gearbox and inputs and take a ride height straight away.
    VehiclePhysics* ReadyTruck() {
        Ground(3000.0f);
        VehiclePhysics* truck = MakeTruck({0.0f, 1.3f, 0.0f});
        StepSeconds(1.0);
        return truck;
    }
};

TEST_F(VehicleTest, ModulesAppearAfterStartUpAndOnlyWhereConfigured) {
    Ground();
    VehiclePhysics* truck = MakeTruck({0.0f, 1.3f, 0.0f});
    std::vector<Rigidbody*> cargo;
    VehiclePhysics* trailer = MakeTrailer("Trailer", {0.0f, 1.9f, -2.0f}, false, 0, cargo);
    EXPECT_EQ(truck->hitch(), nullptr);
    EXPECT_EQ(trailer->trailer(), nullptr);
    Step(1);
    EXPECT_EQ(truck->hitch(), nullptr);  // the body exists, the modules not yet
    Step(1);
    ASSERT_NE(truck->hitch(), nullptr);
    ASSERT_NE(trailer->trailer(), nullptr);
    ASSERT_NE(trailer->hitch(), nullptr);
    EXPECT_EQ(truck->trailer(), nullptr);
    EXPECT_TRUE(truck->isActiveAndEnabled());
}

TEST_F(VehicleTest, AttachJoinsTheNearestTrailerWithinReachAndClosesTheGap) {
    Ground();
    VehiclePhysics* truck = MakeTruck({0.0f, 1.3f, 0.0f});
    std::vector<Rigidbody*> cargo;
    // One trailer 0.4 m short of the hitch, one 3 m away.
    VehiclePhysics* near = MakeTrailer("Near", {0.0f, 1.9f, -2.4f}, false, 0, cargo);
    VehiclePhysics* far = MakeTrailer("Far", {6.0f, 1.9f, -2.0f}, false, 0, cargo);
    Step(2);
    ASSERT_TRUE(truck->hitch() && near->trailer() && far->trailer());
    // The hitch point is at (0, 1.9, -2): Near's kingpin is 0.4 behind it and Far's is 6 to the
    // side, so just Near can be picked.
    ASSERT_TRUE(truck->hitch()->Attach(truck));
    EXPECT_EQ(truck->hitch()->attachedTrailer(), near->trailer());
    EXPECT_EQ(near->trailer()->attachedTo(), truck->hitch());
    EXPECT_EQ(near->towedBy(), truck);
    EXPECT_EQ(near->trainFront(), truck);
    // No step has run since Attach, so Attach itself has to close the 0.4 gap and cannot leave it
    // to the solver.
    EXPECT_LT(truck->hitch()->separation(), 1e-3f);
    EXPECT_TRUE(truck->hitch()->Attach(truck));  // already attached: nothing changes
    EXPECT_EQ(truck->hitch()->attachedTrailer(), near->trailer());
    StepSeconds(2.0);
    EXPECT_LT(truck->hitch()->separation(), 0.01f);
    ASSERT_EQ(truck->Train().size(), 2u);

    truck->hitch()->Detach();
    EXPECT_FALSE(truck->hitch()->isAttached());
    EXPECT_FALSE(near->trailer()->isAttached());
    EXPECT_EQ(near->towedBy(), nullptr);
}

TEST_F(VehicleTest, AttachWithNothingInReachFailsAndSaysSo) {
    Ground();
    VehiclePhysics* truck = MakeTruck({0.0f, 1.3f, 0.0f});
    std::vector<Rigidbody*> cargo;
    MakeTrailer("Far", {0.0f, 1.9f, -6.0f}, false, 0, cargo);
    Step(2);
    ASSERT_NE(truck->hitch(), nullptr);
    EXPECT_FALSE(truck->hitch()->Attach(truck));
    EXPECT_FALSE(truck->hitch()->isAttached());
    EXPECT_TRUE(Logged("[VehicleHitch/Attach]: no trailer within reach of Truck"));
}

TEST_F(VehicleTest, DestroyingAHitchedTrailerDetachesIt) {
    Ground();
    TruckRig rig = MakeTruckRig(2, 0);
    Step(2);
    ASSERT_TRUE(rig.HitchAll());
    // Removing the rear trailer must open just the hitch that held it: the truck and the first
    // trailer remain, a train of two.
    GameObject::Destroy(rig.trailers[1]->gameObject());
    Step(3);
    EXPECT_TRUE(rig.truck->hitch()->isAttached());
    EXPECT_FALSE(rig.trailers[0]->hitch()->isAttached());
    EXPECT_EQ(rig.truck->Train().size(), 2u);
    rig.trailers[0]->gameObject()->SetActive(false);
    Step(3);
    EXPECT_FALSE(rig.truck->hitch()->isAttached());
}

TEST_F(VehicleTest, GearboxShiftsAtOnceAndAutomaticallyInDrive) {
    VehicleTransmission t;
    // Requests outside the gears are clamped, not refused: -3 gives reverse, -1, and 99 gives the
    // top gear, 6.
    struct Case {
        int asked, got;
    } shifts[] = {{-1, -1}, {0, 0}, {1, 1}, {4, 4}, {-3, -1}, {99, 6}};
    for (const Case& c : shifts) {
        t.Shift(c.asked);
        EXPECT_EQ(t.gear(), c.got) << c.asked;
    }
    t.Shift(-1);
    EXPECT_LT(t.ratio(), 0.0f);
    t.Shift(0);
    EXPECT_EQ(t.ratio(), 0.0f);
    t.Update(3000.0f, 1.0f);
    EXPECT_EQ(t.gear(), 0);  // neutral never shifts on its own
    t.Shift(1);
    // The wait adds up over calls: 0.3 s is too short, and 0.3 + 0.3 = 0.6 s is enough, so the
    // delay lies between them.
    t.Update(2500.0f, 0.3f);
    EXPECT_EQ(t.gear(), 1);  // not before the shift delay
    t.Update(2500.0f, 0.3f);
    EXPECT_EQ(t.gear(), 2);
    t.Update(900.0f, 0.6f);
    EXPECT_EQ(t.gear(), 1);
    t.Update(900.0f, 0.6f);
    EXPECT_EQ(t.gear(), 1);  // never below first
    t.SetAutomatic(false);
    t.Update(2500.0f, 1.0f);
    EXPECT_EQ(t.gear(), 1);

    VehicleEngine e;
    e.SetMaxPower(300.0f);
    // Power is torque times angular speed, so 300 kW at 1800 rpm, or 188.5 rad/s, gives about 1592
    // Nm. The checks expect that torque at 1000 rpm, three quarters of it at 2400, where power is
    // constant, and nothing at 2600.
    const float peak = 300000.0f / (1800.0f * 3.14159265f / 30.0f);
    EXPECT_NEAR(e.TorqueAt(1000.0f), peak, 1.0f);
    EXPECT_NEAR(e.TorqueAt(2400.0f), peak * 1800.0f / 2400.0f, 1.0f);
    EXPECT_EQ(e.TorqueAt(2600.0f), 0.0f);
}

TEST_F(VehicleTest, SpeedIsNeverNegativeAndGearsDriveTheRightWay) {
    VehiclePhysics* truck = ReadyTruck();
    struct Case {
        int gear;
        float forwardSign;  // expected sign of the forward speed after 3 s of throttle, 0: stays
    } cases[] = {{1, 1.0f}, {-1, -1.0f}, {0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gear);
        // The truck may still roll from the case before, so it is braked to a stand first;
        // otherwise old speed could pass for the new gear's work.
        truck->input().SetThrottle(0.0f);
        truck->input().SetBrakes(1.0f);
        StepSeconds(3.0);
        truck->input().SetBrakes(0.0f);
        truck->transmission().Shift(c.gear);
        truck->input().SetThrottle(1.0f);
        float lowest = 1.0f;
        for (int i = 0; i < 180; ++i) {
            Step(1);
            lowest = std::min(lowest, truck->speed());
        }
        EXPECT_GE(lowest, 0.0f);
        if (c.forwardSign == 0.0f) {
            EXPECT_LT(truck->speed(), 0.2f);
        } else {
            // The sign folds both directions into one check: in reverse, -3 × -1 = 3 passes, and a
            // truck that rolls the wrong way fails.
            EXPECT_GT(truck->forwardSpeed() * c.forwardSign, 2.0f);
            EXPECT_NEAR(truck->speed(), std::fabs(truck->forwardSpeed()), 0.1f);
        }
        if (c.gear == -1) {
            EXPECT_EQ(truck->transmission().gear(), -1);
        }
    }
}

TEST_F(VehicleTest, DriveShiftsUpWithSpeedAndTheHandbrakeHoldsAgainstThrottle) {
    VehiclePhysics* truck = ReadyTruck();
    truck->transmission().Shift(1);
    truck->input().SetHandbrake(1.0f);
    truck->input().SetThrottle(1.0f);
    StepSeconds(3.0);
    EXPECT_LT(truck->speed(), 0.05f);
    EXPECT_EQ(truck->transmission().gear(), 1);
    truck->input().SetHandbrake(0.0f);
    StepSeconds(10.0);
    EXPECT_GT(truck->speed(), 10.0f);
    EXPECT_GE(truck->transmission().gear(), 3);
}

TEST_F(VehicleTest, SteeringTurnsNoFasterThanItsRateAndPositiveTurnsRight) {
    VehiclePhysics* truck = ReadyTruck();
    for (float rate : {90.0f, 135.0f, 180.0f}) {
        SCOPED_TRACE(rate);
        truck->steering().turnRate = rate;
        truck->input().SetSteering(0.0f);
        StepSeconds(1.0);
        ASSERT_NEAR(truck->steerAngle(), 0.0f, 1e-4f);
        truck->input().SetSteering(1.0f);
        float previous = truck->steerAngle(), worst = 0.0f;
        const long start = Physics::stepCount();
        // The cap of 200 steps ends the loop if the wheels never reach full lock, and the checks
        // after it then fail.
        while (truck->steerAngle() < truck->steering().maxAngle - 1e-3f &&
               Physics::stepCount() - start < 200) {
            Step(1);
            worst = std::max(worst, std::fabs(truck->steerAngle() - previous) /
                                        static_cast<float>(std::max(1L, Physics::stepCount() - start)));
            previous = truck->steerAngle();
        }
        // A physics step is 0.02 s, so the time is known to a step at best; the tolerance of 0.03
        // s is one and a half steps.
        const float seconds = static_cast<float>(Physics::stepCount() - start) * 0.02f;
        EXPECT_NEAR(seconds, truck->steering().maxAngle / rate, 0.03f);
        EXPECT_LE(worst, rate * 0.02f + 1e-3f);
        EXPECT_NEAR(truck->steerAngle(), truck->steering().maxAngle, 1e-3f);
    }
    truck->transmission().Shift(1);
    truck->input().SetSteering(0.5f);
    truck->input().SetThrottle(0.5f);
    StepSeconds(4.0);
    EXPECT_GT(Heading(truck), 10.0f);  // towards +X
}

TEST_F(VehicleTest, TriggerVolumesOnTheRoadDoNotHoldTheTruckUp) {
    VehiclePhysics* truck = ReadyTruck();
    // A low volume whose top a wheel ray would hit, and a point's tall arrival volume.
    Trigger("Strip", {0.0f, 0.2f, 15.0f}, {6.0f, 0.4f, 6.0f});
    auto* point = Trigger("Point", {0.0f, 1.5f, 30.0f}, {6.0f, 3.0f, 6.0f});
    auto* log = point->gameObject()->AddComponent<TriggerLog>();
    const float rideHeight = truck->transform()->position().y;
    truck->transmission().Shift(1);
    float highest = rideHeight;
    int fewestWheels = 4;
    // At z = 45 the rear of the 7 m chassis is at 41.5, well past the end of the point's volume at
    // 33, so the exit is due by then. The time limit ends the loop if the truck gets stuck.
    while (truck->transform()->position().z < 45.0f && Time::time() < 30.0f) {
        truck->input().SetThrottle(truck->speed() < 6.0f ? 0.6f : 0.0f);
        Step(1);
        highest = std::max(highest, truck->transform()->position().y);
        fewestWheels = std::min(fewestWheels, truck->wheelsInContact());
    }
    EXPECT_LT(highest - rideHeight, 0.03f);
    EXPECT_EQ(fewestWheels, 4);
    EXPECT_EQ(log->Count("Enter:Cab"), 1);  // the "Player" collider still reports
    EXPECT_EQ(log->Count("Exit:Cab"), 1);
}

TEST_F(VehicleTest, AKinematicChassisHoldsItsPlace) {
    VehiclePhysics* truck = ReadyTruck();
    truck->transmission().Shift(1);
    truck->input().SetThrottle(1.0f);
    StepSeconds(3.0);
    ASSERT_GT(truck->speed(), 3.0f);
    // Throttle and gear stay as they are through the freeze, so the kinematic flag alone holds the
    // truck, and it has to drive on without new input.
    truck->rigidbody()->SetIsKinematic(true);
    const Vector3 frozenAt = truck->transform()->position();
    StepSeconds(2.0);
    EXPECT_EQ(truck->transform()->position(), frozenAt);
    EXPECT_EQ(truck->speed(), 0.0f);
    truck->rigidbody()->SetIsKinematic(false);
    StepSeconds(2.0);
    EXPECT_GT(truck->speed(), 2.0f);  // drives on
}

namespace {
// Returns seven floats for each vehicle and three for each cargo unit, in a fixed order so that
// two runs line up: 3 × 7 + 12 × 3 = 57.
std::vector<float> RunTrainScenario() {
    Ground(3000.0f);
    TruckRig rig = MakeTruckRig(2, 6);
    // Three frames of 1/60 s make 0.05 s, enough for the two 0.02 s steps after which the hitches
    // exist.
    for (int i = 0; i < 3; ++i) Runtime::Get().Frame(1.0 / 60.0);
    rig.HitchAll();
    rig.truck->transmission().Shift(1);
    rig.truck->input().SetThrottle(1.0f);
    rig.truck->input().SetSteering(0.3f);
    for (int i = 0; i < 300; ++i) Runtime::Get().Frame(1.0 / 60.0);
    std::vector<float> out;
    for (VehiclePhysics* v : rig.Bodies()) {
        const Vector3 p = v->transform()->position();
        const Quaternion q = v->transform()->rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    for (Rigidbody* c : rig.cargo) {
        const Vector3 p = c->transform()->position();
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}
}  // namespace

TEST_F(VehicleTest, TheSameDriveGivesBitIdenticalResults) {
    const std::vector<float> first = RunTrainScenario();
    // Without the reset the second run would start in a scene that still holds the first train.
    Runtime::Get().ResetForTests();
    const std::vector<float> second = RunTrainScenario();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing values, as 0.0 and -0.0 would differ. The sizes
    // have to match first, because this reads the first list's length from both.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

// While the crane works, the truck and then each trailer are made kinematic, and released again
// when driving resumes; the hitched, loaded train must come back where it stood.
TEST_F(VehicleTest, FreezingAndReleasingAHitchedTrainKeepsItTogether) {
    Ground();
    TruckRig rig = MakeTruckRig(2, 10);
    Step(2);
    ASSERT_TRUE(rig.HitchAll());
    rig.truck->input().SetHandbrake(1.0f);
    StepSeconds(3.0);
    std::vector<Vector3> before;
    for (VehiclePhysics* v : rig.Bodies()) before.push_back(v->transform()->position());
    for (VehiclePhysics* v : rig.Bodies()) v->rigidbody()->SetIsKinematic(true);
    // Each unit is a body of its own, so it has to be frozen separately from the trailer that
    // carries it.
    for (Rigidbody* c : rig.cargo) c->SetConstraints(RigidbodyConstraints::FreezeAll);
    StepSeconds(2.0);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(rig.Bodies()[i]->transform()->position(), before[i]);
    for (Rigidbody* c : rig.cargo) c->SetConstraints(RigidbodyConstraints::None);
    for (VehiclePhysics* v : rig.Bodies()) v->rigidbody()->SetIsKinematic(false);
    // The peak over the steps is kept, since a hitch could jump apart on release and close again
    // before the end.
    float worst = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Step(1);
        worst = std::max(worst, rig.WorstSeparation());
    }
    EXPECT_LT(worst, 0.01f);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_LT(glm::length(rig.Bodies()[i]->transform()->position() - before[i]), 0.05f) << i;
    rig.truck->input().SetHandbrake(0.0f);
    rig.truck->transmission().Shift(1);
    rig.truck->input().SetThrottle(1.0f);
    StepSeconds(3.0);
    EXPECT_GT(rig.truck->speed(), 2.0f);
    EXPECT_LT(rig.WorstSeparation(), 0.01f);
}
