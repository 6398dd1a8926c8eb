#include <gtest/gtest.h>

#include <cmath>

#include "core/ui/LoadingAreaAnimation.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/tween/Tweener.h"
#include "support/TestRuntime.h"

namespace {

class LoadingAreaAnimationTest : public RuntimeTest {
protected:
    float Yaw(GameObject* o) const {
        const Vector3 f = o->transform().localRotation() * math::Forward;
        const float deg = glm::degrees(std::atan2(f.x, f.z));
        return deg < 0 ? deg + 360.0f : deg;
    }
};

TEST_F(LoadingAreaAnimationTest, TurnsOnceEveryFiveSecondsAndStopsWhenDisabled) {
    GameObject* marker = GameObject::Create("LoadingArea");
    marker->AddComponent<LoadingAreaAnimation>();
    StepSeconds(2.5, 1.0 / 64.0);
    EXPECT_NEAR(Yaw(marker), 180.0f, 0.5f);
    StepSeconds(1.25, 1.0 / 64.0);
    EXPECT_NEAR(Yaw(marker), 270.0f, 0.5f);
    StepSeconds(2.5, 1.0 / 64.0);  // 6.25 s: a quarter into the second turn
    EXPECT_NEAR(Yaw(marker), 90.0f, 0.5f);

    marker->SetActive(false);
    EXPECT_EQ(Tweener::activeCount(), 0);
    const float stoppedAt = Yaw(marker);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Yaw(marker), stoppedAt);  // stopped where it was, not completed
}

TEST_F(LoadingAreaAnimationTest, KeepsTurningInEachLoadedScene) {
    // The first tween is made inside a scene builder; the stepper it brings must outlive that
    // scene, so the next scene's marker turns too.
    for (const char* name : {"Location", "Map"})
        SceneManager::Register(
            name, [](Scene&) { GameObject::Create("LoadingArea")->AddComponent<LoadingAreaAnimation>(); });
    for (const char* name : {"Location", "Map"}) {
        SceneManager::LoadScene(name);
        Step(1, 1.0 / 64.0);
        GameObject* marker = SceneManager::Find("LoadingArea");
        ASSERT_NE(marker, nullptr) << name;
        StepSeconds(1.25, 1.0 / 64.0);
        EXPECT_NEAR(Yaw(marker), 90.0f, 0.5f) << name;
    }
}

}  // namespace
