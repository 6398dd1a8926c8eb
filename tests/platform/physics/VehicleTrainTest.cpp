/*
 * Drives a loaded train of a truck and three trailers through a whole journey and into a wall, at
 * 30 and 60 frames a second. The fixture's Run turns seconds into frames and for each one calls
 * the control callback, then Frame, which advances the runtime and folds the bodies' state into
 * watch. The closing checks on watch therefore cover the worst moment of the drive and not just
 * its end. A test has to fill rig, wait for the modules and hitch up before the first Run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsTest.h"
#include "TruckRig.h"
#include "platform/runtime/Runtime.h"
#include "support/TestRuntime.h"

using namespace physics_test;

namespace {
float Heading(const VehiclePhysics* v) {
    const Vector3 f = v->transform()->forward();
    return std::atan2(f.x, f.z) * 57.2958f;
}
}  // namespace

// A truck with three loaded trailers hitched one after the other, driven through a straight, a
// turn and a full stop, then parked, at the frame rates the game runs at.
class VehicleTrainTest : public PhysicsTest, public ::testing::WithParamInterface<int> {
protected:
    struct Watch {
        float worstSeparation = 0.0f;
        float maxSpeed = 0.0f;
        // The extremes start far out of range so that the first frame replaces them.
        float lowest = 1e9f, highest = -1e9f;
        bool finite = true;
    };

    void Frame() {
        Runtime::Get().Frame(1.0 / GetParam());
        for (VehiclePhysics* v : rig.Bodies()) {
            const Vector3 p = v->transform()->position();
            // A NaN would slip through the min and max calls below, which keep their first
            // argument when the comparison is false, so it is caught here, and the flag stays
            // false once cleared.
            watch.finite = watch.finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
            watch.lowest = std::min(watch.lowest, p.y);
            watch.highest = std::max(watch.highest, p.y);
            watch.maxSpeed = std::max(watch.maxSpeed, v->speed());
        }
        watch.worstSeparation = std::max(watch.worstSeparation, rig.WorstSeparation());
    }
    // The same seconds give the same simulated time at either rate: 25 s is 750 frames at 30 and
    // 1500 at 60. The control runs before each frame, so its inputs are set when that frame
    // advances; with no control the last inputs stay.
    void Run(float seconds, const std::function<void()>& control = {}) {
        const int frames = static_cast<int>(seconds * GetParam());
        for (int i = 0; i < frames; ++i) {
            if (control) control();
            Frame();
        }
    }
    int CargoOnBeds() const {
        int on = 0;
        for (Rigidbody* unit : rig.cargo) {
            const Vector3 local =
                unit->transform()->parent()->InverseTransformPoint(unit->transform()->position());
            // In the trailer's own space the bed's top is at 0.5 and its half sizes are 1.25 and
            // 5, so the test holds wherever the train stands. A loaded unit's centre starts at
            // 0.9, half its height above the bed.
            on += local.y > 0.5f && std::fabs(local.x) < 1.3f && std::fabs(local.z) < 5.1f;
        }
        return on;
    }

    TruckRig rig;
    Watch watch;
};

TEST_P(VehicleTrainTest, LoadedThreeTrailerTrainDrivesTurnsBrakesAndParks) {
    Ground(3000.0f);
    rig = MakeTruckRig(3, 10);
    ASSERT_TRUE(StepUntil([&] { return rig.ModulesReady(); }, 10));
    ASSERT_TRUE(rig.HitchAll());
    VehicleInput& in = rig.truck->input();
    VehicleTransmission& gearbox = rig.truck->transmission();
    gearbox.Shift(0);
    in.SetHandbrake(1.0f);
    Run(2.0f);
    EXPECT_EQ(rig.truck->wheelsInContact(), 4);

    // Straight: full throttle up to 12 m/s, then hold it.
    in.SetHandbrake(0.0f);
    gearbox.Shift(1);
    const float startHeading = Heading(rig.truck);
    const float startX = rig.truck->transform()->position().x;
    Run(25.0f, [&] { in.SetThrottle(rig.truck->speed() < 12.0f ? 1.0f : 0.0f); });
    EXPECT_GT(rig.truck->speed(), 11.0f);
    EXPECT_GT(gearbox.gear(), 1);  // shifted up on its own
    EXPECT_NEAR(Heading(rig.truck), startHeading, 1.0f);
    EXPECT_NEAR(rig.truck->transform()->position().x, startX, 0.5f);

    // Turn at about 8 m/s.
    Run(8.0f, [&] {
        // Between 8 and 9 m/s neither pedal is used, so throttle and brakes never work against
        // each other.
        const float v = rig.truck->speed();
        in.SetThrottle(v < 8.0f ? 0.6f : 0.0f);
        in.SetBrakes(v > 9.0f ? 0.4f : 0.0f);
        in.SetSteering(0.5f);
    });
    EXPECT_GT(std::fabs(Heading(rig.truck) - startHeading), 40.0f);
    Run(3.0f, [&] {
        in.SetSteering(0.0f);
        in.SetBrakes(0.0f);
        in.SetThrottle(0.3f);
    });

    // Full stop.
    in.SetThrottle(0.0f);
    in.SetBrakes(1.0f);
    Run(20.0f);
    EXPECT_LT(rig.truck->speed(), 0.05f);

    // Park and watch it stand still.
    in.SetBrakes(0.0f);
    gearbox.Shift(0);
    in.SetHandbrake(1.0f);
    Run(3.0f);
    std::vector<Vector3> parkedAt;
    for (VehiclePhysics* v : rig.Bodies()) parkedAt.push_back(v->transform()->position());
    // Two measures are needed: the step from frame to frame shows jitter that cancels out, and the
    // distance from parkedAt shows a slow creep.
    float worstStep = 0.0f;
    std::vector<Vector3> last = parkedAt;
    Run(30.0f, [&] {
        for (size_t i = 0; i < last.size(); ++i) {
            const Vector3 p = rig.Bodies()[i]->transform()->position();
            worstStep = std::max(worstStep, glm::length(p - last[i]));
            last[i] = p;
        }
    });
    for (size_t i = 0; i < parkedAt.size(); ++i)
        EXPECT_LT(glm::length(rig.Bodies()[i]->transform()->position() - parkedAt[i]), 0.01f) << "body " << i;
    EXPECT_LT(worstStep, 0.001f);
    EXPECT_TRUE(rig.truck->parked());

    EXPECT_TRUE(watch.finite);
    EXPECT_LT(watch.worstSeparation, 0.03f);
    EXPECT_LT(watch.maxSpeed, 14.0f);
    EXPECT_GT(watch.lowest, 0.8f);
    EXPECT_LT(watch.highest, 3.0f);
    EXPECT_EQ(CargoOnBeds(), static_cast<int>(rig.cargo.size()));
    RecordProperty("worstSeparationMm", static_cast<int>(watch.worstSeparation * 1000.0f));
    std::printf("fps %d: worst hitch separation %.2f mm, parked step %.3f mm\n", GetParam(),
                watch.worstSeparation * 1000.0f, worstStep * 1000.0f);
}

// Driving the loaded train into a wall at 10 m/s: the hitches stretch for a moment but hold,
// nothing flies off, and they close again once the train is at rest.
TEST_P(VehicleTrainTest, CrashIntoAWallHoldsTogether) {
    Ground(3000.0f);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({0.0f, 2.0f, 120.0f});
    // The near face is at z = 119.5, and the truck's front is 3.5 ahead of its origin.
    wall->AddComponent<BoxCollider>()->SetSize({20.0f, 4.0f, 1.0f});
    rig = MakeTruckRig(3, 10);
    ASSERT_TRUE(StepUntil([&] { return rig.ModulesReady(); }, 10));
    ASSERT_TRUE(rig.HitchAll());
    VehicleInput& in = rig.truck->input();
    rig.truck->transmission().Shift(1);
    // The cab's front reaches the wall with the truck at z = 116.
    float impactSpeed = 0.0f;
    Run(30.0f, [&] {
        in.SetThrottle(rig.truck->speed() < 10.0f ? 1.0f : 0.0f);
        const float z = rig.truck->transform()->position().z;
        // Speed is read just before contact; if the truck never gets this far the value stays 0
        // and the check fails.
        if (z > 100.0f && z < 116.0f) impactSpeed = std::max(impactSpeed, rig.truck->speed());
    });
    in.SetThrottle(0.0f);
    in.SetBrakes(1.0f);
    Run(10.0f);
    EXPECT_GT(impactSpeed, 9.0f);
    EXPECT_LT(rig.truck->transform()->position().z, 120.0f);  // stopped by the wall
    EXPECT_TRUE(watch.finite);
    // The crash may open a hitch by up to 10 cm for a moment, against 3 cm in normal driving, but
    // 1 cm at rest.
    EXPECT_LT(watch.worstSeparation, 0.10f);
    EXPECT_LT(watch.highest, 4.0f);
    EXPECT_LT(rig.WorstSeparation(), 0.01f);
    std::printf(
        "fps %d crash: impact %.1f m/s, worst hitch separation %.1f mm, at rest %.2f mm, cargo on beds %d\n",
        GetParam(), impactSpeed, watch.worstSeparation * 1000.0f, rig.WorstSeparation() * 1000.0f,
        CargoOnBeds());
}

INSTANTIATE_TEST_SUITE_P(FrameRates, VehicleTrainTest, ::testing::Values(30, 60));
