#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "garage/GarageCameraController.h"
#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Lifecycle.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "support/TestRuntime.h"

namespace {

// An orbit centre at (0, 1, 0) with its camera 10 units away, tilted 20 degrees, facing +z; a
// button in the lower-left corner of a 1920x1080 screen.
class GarageCameraControllerTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        UiScreen::ResetForTests();
        UiInput::ResetForTests();
        Lifecycle::Scope scope;
        rig = GameObject::Create("GarageCameraController");
        rig->transform().SetPosition(Vector3(0, 1, 0));
        GameObject* cam = GameObject::Create("Main Camera", rig);
        cam->transform().SetLocalEulerAngles(Vector3(20, 0, 0));
        cam->transform().SetLocalPosition(-cam->transform().forward() * 10.0f);
        camera = cam->AddComponent<Camera>();
        controller = rig->AddComponent<GarageCameraController>();
        GameObject* canvas = UiFactory::Canvas("Canvas");
        button = UiFactory::Button(canvas, "playButton", "Play");
        UiFactory::Place(button, {0, 0}, {0, 0}, {0, 0}, {400, 200});
    }
    void TearDown() override {
        UiInput::ResetForTests();
        RuntimeTest::TearDown();
    }

    // A one-finger drag in viewport coordinates (0..1, y up), one frame per point.
    void Drag(std::initializer_list<Vector2> points, int finger = 1) {
        auto screen = [](Vector2 v) { return v * UiScreen::size(); };
        auto it = points.begin();
        UiInput::Current().PointerDown(finger, screen(*it));
        Step();
        for (++it; it != points.end(); ++it) {
            UiInput::Current().PointerMove(finger, screen(*it));
            Step();
        }
        UiInput::Current().PointerUp(finger, screen(*(points.end() - 1)));
        Step();
    }
    Transform& cam() { return *camera->transform(); }
    float Pitch() {
        float x = cam().localEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
    float Yaw() { return cam().localEulerAngles().y; }
    static float DegreesBetween(const Quaternion& a, const Quaternion& b) {
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }
    void ExpectOnTheOrbit() {
        EXPECT_NEAR(glm::length(cam().position() - Vector3(0, 1, 0)), 10.0f, 1e-3f);
        const Vector3 toCentre = glm::normalize(Vector3(0, 1, 0) - cam().position());
        EXPECT_GT(glm::dot(toCentre, cam().forward()), 0.9999f);
    }

    GameObject* rig = nullptr;
    Camera* camera = nullptr;
    GarageCameraController* controller = nullptr;
    Button* button = nullptr;
};

TEST_F(GarageCameraControllerTest, AcrossTheWidthTurnsHalfAroundAndKeepsTheDistance) {
    EXPECT_EQ(controller->_camera, camera);
    Drag({{0.3f, 0.6f}, {0.55f, 0.6f}, {0.8f, 0.6f}});
    EXPECT_NEAR(Yaw(), 90.0f, 0.05f);  // half the width: 90 degrees, to the right
    EXPECT_NEAR(Pitch(), 20.0f, 0.05f);
    ExpectOnTheOrbit();
    Drag({{0.9f, 0.6f}, {0.4f, 0.6f}});
    EXPECT_NEAR(Yaw(), 0.0f, 0.05f);
}

TEST_F(GarageCameraControllerTest, TiltStaysBetweenTenAndSixtyAndSnapsToNineAndSixtyOne) {
    struct Case {
        float fromY, toY;  // one step each
        float startPitch;
        float expected;
    };
    const Case cases[] = {
        {0.6f, 0.5f, 20.0f, 38.0f},  // finger down the screen tilts down
        {0.5f, 0.6f, 20.0f, 2.0f},   // up: may pass the bound once from inside it
        {0.6f, 0.5f, 59.0f, 77.0f},  // below 60 it still turns
        {0.6f, 0.5f, 60.0f, 61.0f},  // at the bound it snaps past it
        {0.5f, 0.6f, 10.0f, 9.0f},  {0.5f, 0.6f, 9.0f, 9.0f},
        {0.6f, 0.6f, 70.0f, 70.0f},  // no vertical movement: left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startPitch);
        cam().SetLocalEulerAngles(Vector3(c.startPitch, 0, 0));
        Drag({{0.5f, c.fromY}, {0.5f, c.toY}});
        EXPECT_NEAR(Pitch(), c.expected, 0.05f);
        ExpectOnTheOrbit();
    }
}

TEST_F(GarageCameraControllerTest, NoTurnForADragFromAControlOverTheInterfaceOrWithTwoFingers) {
    const Quaternion before = cam().rotation();
    // From the button (lower-left) out into the scene.
    Drag({{0.05f, 0.05f}, {0.5f, 0.5f}, {0.9f, 0.7f}});
    EXPECT_LT(DegreesBetween(cam().rotation(), before), 0.5f);
    // From the scene onto the button: no turn while over it.
    Drag({{0.1f, 0.5f}, {0.1f, 0.5f}, {0.05f, 0.05f}, {0.1f, 0.08f}});
    EXPECT_LT(DegreesBetween(cam().rotation(), before), 0.5f);
    // Two fingers.
    UiInput::Current().PointerDown(7, Vector2(1500, 700));
    Drag({{0.5f, 0.5f}, {0.9f, 0.5f}});
    UiInput::Current().PointerUp(7, Vector2(1500, 700));
    EXPECT_LT(DegreesBetween(cam().rotation(), before), 0.5f);
    // Two fingers moving together (a pinch or a two-finger swipe) turn nothing either.
    UiInput& input = UiInput::Current();
    input.PointerDown(7, Vector2(800, 500));
    input.PointerDown(8, Vector2(1100, 500));
    Step();
    for (float x = 100.0f; x <= 500.0f; x += 100.0f) {
        input.PointerMove(7, Vector2(800 + x, 500));
        input.PointerMove(8, Vector2(1100 + x, 500));
        Step();
    }
    input.PointerUp(7, Vector2(1300, 500));
    input.PointerUp(8, Vector2(1600, 500));
    Step();
    EXPECT_LT(DegreesBetween(cam().rotation(), before), 0.5f);
}

}  // namespace
