#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsScene.h"
#include "PhysicsTest.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SliderJoint.h"
#include "support/TestRuntime.h"

using namespace physics_test;

class JointTest : public PhysicsTest {};

// A unit caught by the crane is made kinematic and parented to the hook; it must hang on the
// hook wherever the hook swings, in the Transform and in the physics (triggers, raycasts).
TEST_F(JointTest, KinematicChildFollowsItsMovingParent) {
    Rigidbody* hook = Box("Hook", {0.0f, 10.0f, 0.0f}, Vector3(0.5f), 100.0f);
    hook->SetUseGravity(false);
    Rigidbody* unit = Box("Logs", {0.0f, 9.0f, 0.0f}, Vector3(0.5f), 300.0f);
    Step(2);
    unit->SetIsKinematic(true);
    unit->gameObject()->SetParent(hook->gameObject(), true);
    const Vector3 local = unit->transform()->localPosition();
    hook->SetVelocity({3.0f, 0.0f, 1.0f});
    hook->SetAngularVelocity({0.0f, 0.5f, 0.0f});
    for (int i = 0; i < 60; ++i) {
        Step(1);
        ASSERT_LT(glm::length(unit->transform()->localPosition() - local), 1e-4f);
        ASSERT_LT(glm::length(unit->position() - unit->transform()->position()), 1e-3f);
    }
    EXPECT_GT(hook->transform()->position().x, 2.5f);
    RaycastHit hit;
    const Vector3 below = unit->transform()->position() - Vector3(0.0f, 3.0f, 0.0f);
    ASSERT_TRUE(Physics::Raycast(below, {0.0f, 1.0f, 0.0f}, &hit, 10.0f));
    EXPECT_EQ(hit.rigidbody, unit);
}

TEST_F(JointTest, KinematicBodiesPushDynamicOnesButPassStaticGeometry) {
    Ground();
    Rigidbody* pusher = Box("Pusher", {-3.0f, 1.0f, 0.0f}, Vector3(1.0f), 100.0f);
    pusher->SetIsKinematic(true);
    Rigidbody* crate = Box("Crate", {0.0f, 0.5f, 0.0f}, Vector3(1.0f), 10.0f);
    for (int i = 0; i < 120; ++i) {
        pusher->MovePosition({-3.0f + i * 0.05f, 0.45f, 0.0f});  // dips into the ground
        if (i > 2) {
            // 5 cm a frame; a 0.02 s step covers one or two 1/60 s frames.
            const float vx = pusher->velocity().x;
            EXPECT_TRUE(std::fabs(vx - 2.5f) < 0.01f || std::fabs(vx - 5.0f) < 0.01f) << vx;
        }
        Step(1);
    }
    EXPECT_GT(crate->transform()->position().x, 2.0f);
    EXPECT_NEAR(pusher->position().y, 0.45f, 1e-4f);
}

namespace {
struct Crane {
    Rigidbody* trolley;
    Rigidbody* hook;
    ConfigurableJoint* rope;
};

Crane MakeCrane(float ropeLength) {
    Crane c;
    c.trolley = Box("Trolley", {0.0f, 12.0f, 0.0f}, {1.0f, 0.5f, 1.0f}, 500.0f);
    c.trolley->SetIsKinematic(true);
    c.hook = Box("Hook", {0.0f, 12.0f - ropeLength, 0.0f}, Vector3(0.6f), 200.0f);
    c.rope = c.hook->gameObject()->AddComponent<ConfigurableJoint>();
    c.rope->SetConnectedBody(c.trolley);
    c.rope->SetAutoConfigureConnectedAnchor(false);
    c.rope->SetConnectedAnchor({0.0f, 0.0f, 0.0f});
    c.rope->SetLinearLimit({ropeLength, 0.0f, 0.0f});
    return c;
}
}  // namespace

TEST_F(JointTest, RopeLimitsTheHookDistanceWhileSwinging) {
    Crane c = MakeCrane(5.0f);
    Step(2);
    ASSERT_TRUE(c.rope->isBuilt());
    c.hook->SetVelocity({4.0f, 0.0f, 1.0f});
    float worst = 0.0f, farthest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        Step(1);
        const float d = glm::length(c.hook->transform()->position() - c.trolley->transform()->position());
        worst = std::max(worst, d - 5.0f);
        farthest = std::max(farthest, std::fabs(c.hook->transform()->position().x));
    }
    EXPECT_LT(worst, 0.01f);
    EXPECT_GT(farthest, 1.0f);  // it swung
}

TEST_F(JointTest, RopeFollowsAWinchAndGoesSlackWhenTheLoadIsDown) {
    Ground();
    Crane c = MakeCrane(5.0f);
    Step(5);
    float length = 5.0f;
    // Hoist 1.5 m at 0.5 m/s, writing the limit every step as the crane does.
    float worst = 0.0f;
    for (int i = 0; i < 150; ++i) {
        length -= 0.5f * 0.02f;
        c.rope->SetLinearLimit({length, 0.0f, 0.0f});
        Physics::StepOnce();
        worst = std::max(worst, c.rope->currentDistance() - length);
    }
    EXPECT_LT(worst, 0.01f);
    EXPECT_NEAR(c.rope->currentDistance(), length, 0.01f);
    // Pay out far more rope than the height: the hook lands and the rope goes slack.
    c.rope->SetLinearLimit({20.0f, 0.0f, 0.0f});
    StepSeconds(4.0);
    EXPECT_NEAR(c.hook->transform()->position().y, 0.3f, 0.05f);
    EXPECT_LT(c.rope->currentDistance(), 20.0f - 5.0f);
}

TEST_F(JointTest, HingeTurnsOnlyAboutItsAxisAndItsMotorDrives) {
    Physics::SetGravity({0.0f, 0.0f, 0.0f});
    Rigidbody* jib = Box("Jib", {5.0f, 10.0f, 0.0f}, {10.0f, 0.5f, 0.5f}, 1000.0f);
    auto* hinge = jib->gameObject()->AddComponent<HingeJoint>();
    hinge->SetAnchor({-5.0f, 0.0f, 0.0f});
    hinge->SetAxis({0.0f, 1.0f, 0.0f});
    hinge->SetUseMotor(true);
    hinge->SetMotor({0.5f, 1e6f});
    StepSeconds(2.0);
    EXPECT_NEAR(jib->angularVelocity().y, 0.5f, 0.02f);
    EXPECT_NEAR(hinge->angle(), 1.0f, 0.1f);
    const Vector3 pivot = jib->transform()->TransformPoint({-5.0f, 0.0f, 0.0f});
    EXPECT_LT(glm::length(pivot - Vector3(0.0f, 10.0f, 0.0f)), 0.01f);
    EXPECT_NEAR(jib->transform()->position().y, 10.0f, 0.01f);
}

TEST_F(JointTest, SliderKeepsTheTrolleyOnItsLine) {
    Rigidbody* jib = Box("Jib", {0.0f, 10.0f, 0.0f}, {0.5f, 0.5f, 20.0f}, 1000.0f);
    jib->SetIsKinematic(true);
    Rigidbody* trolley = Box("Trolley", {0.0f, 9.5f, 0.0f}, {1.0f, 0.4f, 1.0f}, 300.0f);
    auto* slider = trolley->gameObject()->AddComponent<SliderJoint>();
    slider->SetConnectedBody(jib);
    slider->SetAxis({0.0f, 0.0f, 1.0f});
    slider->SetUseLimits(true);
    slider->SetLimits({-8.0f, 8.0f});
    Step(2);
    for (int i = 0; i < 100; ++i) {
        trolley->AddRelativeForce({0.0f, 0.0f, 0.05f}, ForceMode::VelocityChange);
        Step(1);
    }
    const Vector3 p = trolley->transform()->position();
    EXPECT_GT(p.z, 2.0f);
    EXPECT_LE(p.z, 8.05f);
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_NEAR(p.y, 9.5f, 0.01f);
    EXPECT_NEAR(slider->position(), p.z, 0.01f);
}

TEST_F(JointTest, AHookOnTheRopeSwingsWithThePendulumsPeriod) {
    Crane c = MakeCrane(5.0f);
    Step(2);
    c.hook->SetVelocity({1.0f, 0.0f, 0.0f});
    // Time between the first and the fifth crossing of the vertical: two full periods.
    std::vector<float> crossings;
    float lastX = c.hook->transform()->position().x;
    for (int i = 0; i < 1500 && crossings.size() < 5; ++i) {
        Physics::StepOnce();
        const float x = c.hook->transform()->position().x;
        if ((lastX < 0.0f) != (x < 0.0f)) crossings.push_back(static_cast<float>(i) * 0.02f);
        lastX = x;
    }
    ASSERT_EQ(crossings.size(), 5u);
    const float period = (crossings[4] - crossings[0]) / 2.0f;
    EXPECT_NEAR(period, 2.0f * 3.14159f * std::sqrt(5.0f / 9.81f), 0.05f);
}

// The crane's rig: a jib slewing on a hinge, a trolley on a slider along it, driven as the
// crane controller drives them (velocity changes), with the hook on its rope.
TEST_F(JointTest, TrolleyStaysOnItsJibWhileTheJibSlews) {
    Rigidbody* jib = Box("Jib", {10.0f, 20.0f, 0.0f}, {20.0f, 0.6f, 0.6f}, 2000.0f);
    jib->SetUseGravity(false);
    jib->SetAngularDrag(0.5f);
    auto* slew = jib->gameObject()->AddComponent<HingeJoint>();
    slew->SetAnchor({-10.0f, 0.0f, 0.0f});
    slew->SetAxis({0.0f, 1.0f, 0.0f});
    Rigidbody* trolley = Box("Trolley", {5.0f, 19.5f, 0.0f}, {1.0f, 0.4f, 1.0f}, 300.0f);
    trolley->SetDrag(0.5f);
    auto* rail = trolley->gameObject()->AddComponent<SliderJoint>();
    rail->SetConnectedBody(jib);
    rail->SetAxis({1.0f, 0.0f, 0.0f});
    rail->SetUseLimits(true);
    rail->SetLimits({-4.0f, 14.0f});
    Rigidbody* hook = Box("Hook", {5.0f, 14.5f, 0.0f}, Vector3(0.6f), 200.0f);
    auto* rope = hook->gameObject()->AddComponent<ConfigurableJoint>();
    rope->SetConnectedBody(trolley);
    rope->SetAutoConfigureConnectedAnchor(false);
    rope->SetLinearLimit({5.0f, 0.0f, 0.0f});
    Step(2);
    float offLine = 0.0f, ropeStretch = 0.0f;
    for (int i = 0; i < 500; ++i) {
        // Buttons held for 2 s (slewing) and 1.2 s (trolley) with the crane's default speeds.
        if (i < 100) jib->AddRelativeTorque({0.0f, 0.01f * 0.5f, 0.0f}, ForceMode::VelocityChange);
        if (i < 60) trolley->AddRelativeForce({0.01f * 5.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
        jib->WakeUp();
        hook->WakeUp();
        Physics::StepOnce();
        // Distance of the trolley from the jib's axis line, in the jib's frame.
        const Vector3 local = jib->transform()->InverseTransformPoint(trolley->transform()->position());
        offLine = std::max(offLine, std::hypot(local.y + 0.5f, local.z));
        ropeStretch = std::max(ropeStretch, rope->currentDistance() - 5.0f);
    }
    EXPECT_GT(std::fabs(slew->angle()), 0.5f);  // it slewed
    EXPECT_GT(rail->position(), 2.0f);          // and the trolley travelled
    EXPECT_LT(offLine, 0.015f);                 // 7 mm measured; without the joint settings 13-18 cm
    EXPECT_LT(ropeStretch, 0.01f);
    const Vector3 pivot = jib->transform()->TransformPoint({-10.0f, 0.0f, 0.0f});
    EXPECT_LT(glm::length(pivot - Vector3(0.0f, 20.0f, 0.0f)), 0.02f);
}

// Limits and drive are the own body's travel along the axis, whatever side Bullet measures:
// a trolley on a jib from 6 m to 16 m out must stop at exactly those two points.
TEST_F(JointTest, SliderLimitsAndMotorAreTheOwnBodysTravel) {
    Physics::SetGravity({0.0f, 0.0f, 0.0f});
    Rigidbody* jib = Box("Jib", {0.0f, 10.0f, 0.0f}, {0.5f, 0.5f, 20.0f}, 1000.0f);
    jib->SetIsKinematic(true);
    Rigidbody* trolley = Box("Trolley", {0.0f, 9.5f, 0.0f}, {1.0f, 0.4f, 1.0f}, 300.0f);
    auto* slider = trolley->gameObject()->AddComponent<SliderJoint>();
    slider->SetConnectedBody(jib);
    slider->SetAxis({0.0f, 0.0f, 1.0f});
    slider->SetUseLimits(true);
    slider->SetLimits({-1.0f, 3.0f});
    slider->SetUseMotor(true);
    struct Case {
        float speed;
        float stop;
    };
    for (const Case& c : {Case{2.0f, 3.0f}, Case{-2.0f, -1.0f}}) {
        SCOPED_TRACE(c.speed);
        slider->SetMotor({c.speed, 1e5f});
        StepSeconds(0.5);
        EXPECT_NEAR(trolley->velocity().z, c.speed, 0.05f);  // on its way, at the drive's speed
        StepSeconds(3.0);
        EXPECT_NEAR(trolley->transform()->position().z, c.stop, 0.02f);
        EXPECT_NEAR(slider->position(), c.stop, 0.02f);
    }
}

// A rig on a kinematic base under a plain root (the crane) is put somewhere else by moving the
// root after it has run: everything arrives together, and the base does not sweep its jointed
// parts along at the speed of the jump.
TEST_F(JointTest, MovingAPlainParentTeleportsAKinematicBaseAndWhatIsJointedToIt) {
    GameObject* root = GameObject::Create("Rig");
    Rigidbody* base = Box("Base", {0.0f, 5.0f, 0.0f}, Vector3(1.0f), 1000.0f, root);
    base->SetIsKinematic(true);
    Rigidbody* arm = Box("Arm", {3.0f, 5.0f, 0.0f}, {5.0f, 0.3f, 0.3f}, 200.0f, base->gameObject());
    arm->SetUseGravity(false);
    auto* hinge = arm->gameObject()->AddComponent<HingeJoint>();
    hinge->SetConnectedBody(base);
    hinge->SetAnchor({-3.0f, 0.0f, 0.0f});
    hinge->SetAxis({0.0f, 1.0f, 0.0f});
    Step(3);
    ASSERT_TRUE(hinge->isBuilt());
    root->transform().SetPosition({40.0f, 0.0f, -25.0f});
    root->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    Physics::StepOnce();
    EXPECT_LT(glm::length(base->velocity()), 1e-3f);
    EXPECT_LT(glm::length(arm->velocity()), 0.01f);
    StepSeconds(1.0);
    const Vector3 pivot = arm->transform()->TransformPoint({-3.0f, 0.0f, 0.0f});
    EXPECT_LT(glm::length(pivot - Vector3(40.0f, 5.0f, -25.0f)), 0.01f);
    EXPECT_LT(glm::length(arm->velocity()), 0.01f);
    // Moving the base's own Transform still sweeps it (it pushes what it meets on the way).
    base->MovePosition(base->transform()->position() + Vector3(0.1f, 0.0f, 0.0f));
    Physics::StepOnce();
    EXPECT_NEAR(base->velocity().x, 5.0f, 0.01f);
}
