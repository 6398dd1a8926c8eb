#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/models/CraneRig.h"
#include "content/templates/Templates.h"
#include "core/events/InputEvents.h"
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
#include "support/TestRuntime.h"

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
        InputEvents::ResetForTests();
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
    float HookHeight() const { return crane->_hook->transform()->position().y - root->transform().position().y; }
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

TEST_F(CraneTest, Probe) {
    BuildCrane();
    printf("reach %.3f heading %.3f hook %.3f rope %.4f swing %.4f\n", Reach(), Heading(), HookHeight(),
           RopeDistance(), HookSwing());
    input->CraneRotate(1);
    for (int i = 0; i < 10; ++i) {
        StepSeconds(1.0);
        printf("rot t=%d heading %.3f w %.4f reach %.3f swing %.3f rope %.4f\n", i, Heading(),
               crane->_rotator->angularVelocity().y, Reach(), HookSwing(), RopeDistance());
    }
    input->CraneRotate(0);
    StepSeconds(3.0);
    printf("after stop heading %.3f w %.4f\n", Heading(), crane->_rotator->angularVelocity().y);
    input->CraneMove(1);
    for (int i = 0; i < 10; ++i) {
        StepSeconds(1.0);
        printf("move t=%d reach %.3f v %.4f\n", i, Reach(), glm::length(crane->_truck->velocity()));
    }
    input->CraneMove(0);
    input->CraneLift(-1);
    float worst = 0;
    for (int i = 0; i < 300; ++i) {
        Step(1);
        worst = std::max(worst, RopeDistance() - std::max(0.0f, crane->_hookDistance));
        if (i % 20 == 0) printf("  i=%d dist %.3f hookh %.3f blockpos %.3f\n", i, crane->_hookDistance, HookHeight(), crane->_hook->position().y);
    }
    printf("down: dist %.3f hook %.3f rope %.4f worst %.4f\n", crane->_hookDistance, HookHeight(), RopeDistance(), worst);
    input->CraneLift(1);
    worst = 0;
    for (int i = 0; i < 300; ++i) {
        Step(1);
        worst = std::max(worst, RopeDistance() - std::max(0.0f, crane->_hookDistance));
    }
    printf("up: dist %.3f hook %.3f rope %.4f worst %.4f\n", crane->_hookDistance, HookHeight(), RopeDistance(), worst);
    input->CraneLift(0);
    input->CraneRotateHook(1);
    for (int i = 0; i < 5; ++i) {
        StepSeconds(1.0);
        printf("spin t=%d spin %.3f w %.4f\n", i, HookSpin(), crane->_hookRotator->angularVelocity().y);
    }
}

}  // namespace
