/*
 * Checks a camera rig that orbits a target. The fixture hangs a rig ten units from a truck; the
 * tests then move or swap the target, drag, zoom or pause, step the runtime and read the camera's
 * pose. A pose check needs a Step after the change, while yaw, pitch and distance are read
 * straight after Drag or Zoom.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "support/TestRuntime.h"

class OrbitCameraRigTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        truck = GameObject::Create("Truck");
        rig = GameObject::Create("Camera")->AddComponent<OrbitCameraRig>();
        rig->SetTarget(&truck->transform());
        rig->SetDistance(10.0f);
        rig->SetPitch(30.0f);
        rig->SetTargetOffset({0.0f, 2.0f, 0.0f});
    }
    Vector3 Pivot(GameObject* target = nullptr) const {
        // Null stands for the truck. The height of 2 repeats the offset given to the rig in SetUp,
        // so the two must change together.
        return (target ? target : truck)->transform().position() + Vector3(0.0f, 2.0f, 0.0f);
    }
    void ExpectLooksAtPivot(GameObject* target = nullptr) {
        const Vector3 toPivot = Pivot(target) - rig->transform()->position();
        EXPECT_NEAR(glm::length(toPivot), rig->distance(), 1e-3f);
        // A dot product above 0.9999 allows an aiming error of about 0.8 degrees.
        EXPECT_GT(glm::dot(glm::normalize(toPivot), rig->transform()->forward()), 0.9999f);
    }
    GameObject* truck = nullptr;
    OrbitCameraRig* rig = nullptr;
};

TEST_F(OrbitCameraRigTest, SitsBehindAndAboveTheTargetLookingAtIt) {
    Step(1);
    const Vector3 p = rig->transform()->position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    // Dividing by 57.29578 turns degrees into radians: pitch 30 at distance 10 gives y = 2 + 5 = 7
    // and z = -8.66.
    EXPECT_NEAR(p.y, 2.0f + 10.0f * std::sin(30.0f / 57.29578f), 1e-3f);
    EXPECT_NEAR(p.z, -10.0f * std::cos(30.0f / 57.29578f), 1e-3f);
    ExpectLooksAtPivot();
}

TEST_F(OrbitCameraRigTest, FollowsTheTargetsMovesAndHeading) {
    truck->transform().SetPosition({50.0f, 0.0f, 20.0f});
    truck->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // facing +X
    Step(1);
    ExpectLooksAtPivot();
    EXPECT_LT(rig->transform()->position().x, 50.0f - 5.0f);  // still behind it
    rig->SetFollowHeading(false);
    Step(1);
    EXPECT_LT(rig->transform()->position().z, 20.0f - 5.0f);  // behind in world terms
}

TEST_F(OrbitCameraRigTest, DraggingTurnsAndTiltsWithinLimits) {
    rig->SetPitchLimits(5.0f, 60.0f);
    rig->Drag({100.0f, 0.0f});
    // 100 units of drag make 20 degrees, so the drag of -100 further down brings yaw back to 0.
    EXPECT_NEAR(rig->yaw(), 20.0f, 1e-4f);
    rig->Drag({0.0f, 1000.0f});
    EXPECT_EQ(rig->pitch(), 60.0f);
    rig->Drag({0.0f, -5000.0f});
    EXPECT_EQ(rig->pitch(), 5.0f);
    Step(1);
    ExpectLooksAtPivot();
    rig->Zoom(-100.0f);
    EXPECT_EQ(rig->distance(), 3.0f);
    // Dragging works while the game is paused: the rig runs on real time.
    Time::SetTimeScale(0.0f);
    rig->Drag({-100.0f, 0.0f});
    Step(1);
    ExpectLooksAtPivot();
    EXPECT_NEAR(rig->yaw(), 0.0f, 1e-4f);
}

TEST_F(OrbitCameraRigTest, ATargetCanBeReplacedOrDestroyed) {
    GameObject* crane = GameObject::Create("crane_camera_target");
    crane->transform().SetPosition({-30.0f, 10.0f, 5.0f});
    rig->SetTarget(&crane->transform());
    Step(1);
    ExpectLooksAtPivot(crane);
    const Vector3 before = rig->transform()->position();
    EXPECT_LT(before.x, -25.0f);
    GameObject::Destroy(crane);
    Step(2);
    EXPECT_EQ(rig->target(), nullptr);
    EXPECT_EQ(rig->transform()->position(), before);
}

TEST_F(OrbitCameraRigTest, SmoothingClosesOnTheGoal) {
    rig->SetSmoothing(5.0f);
    Step(1);
    truck->transform().SetPosition({0.0f, 0.0f, 10.0f});
    Step(1);
    // The gap is the distance to the pivot beyond the set 10. A camera still at (0, 7, -8.66) with
    // the pivot now at (0, 2, 10) would be 19.3 away, a gap of 9.3.
    const float firstGap = glm::length(Pivot() - rig->transform()->position()) - rig->distance();
    Step(120);
    const float laterGap = glm::length(Pivot() - rig->transform()->position()) - rig->distance();
    EXPECT_GT(std::fabs(firstGap), 1.0f);
    EXPECT_LT(std::fabs(laterGap), 1e-3f);
}
