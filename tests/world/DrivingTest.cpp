#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "WorldFixture.h"
#include "core/events/InputEvents.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "world/InputManager.h"
#include "world/VehicleCameraController.h"

namespace {

// The World scene driven by a player through its screen: keys press the screen's controls
// exactly as fingers would.
class DrivingTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameEvents::current->OnCameraChanged.Subscribe(&DrivingTest::CameraChanged);
        cameraChanges.clear();
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        cameraChanges.clear();
        WorldTest::TearDown();
    }

    // Loads the World with the tutorial truck alone and waits until it is ready.
    void LoadReadyWorld() {
        Select("mimas", "none");
        LoadWorld();
        ASSERT_TRUE(StepUntil([] { return TripLog::Count("VehicleReady") == 1; }, 120));
        Step(1);
    }
    static void Tap(const char* key) {
        UiInput::Current().KeyDown(key);
        UiInput::Current().KeyUp(key);
    }
    static std::string Text(const char* name) {
        GameObject* o = GameObject::Find(name);
        return o ? o->GetComponent<Label>()->text() : "<no " + std::string(name) + ">";
    }
    static bool Shown(const char* name) { return GameObject::Find(name) != nullptr; }
    static Slider* Lever() { return GameObject::Find("shiftSlider")->GetComponent<Slider>(); }
    // Runs frames up to and including the next one whose number is a multiple of 5.
    void StepToReadOut() {
        do Step(1);
        while (Time::frameCount() % 5 != 0);
    }

    static void CameraChanged(Transform* t) { cameraChanges.push_back(t); }
    static inline std::vector<Transform*> cameraChanges;
};

// Every trip starts in park: the handbrake holds the truck against the gas and the hint shows;
// the lever into drive releases it and hides the hint, and the held gas pedal drives the truck
// forward while the read-outs follow.
TEST_F(DrivingTest, GasInParkHoldsTheTruckAndInDriveDrivesItForward) {
    LoadReadyWorld();
    VehiclePhysics* truck = Truck();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->input().handbrake(), 1.0f);
    EXPECT_EQ(truck->transmission().gear(), 0);
    EXPECT_FALSE(Shown("shiftHandbrakeIndicator"));

    const Vector3 start = truck->transform()->position();
    UiInput::Current().KeyDown("Up");
    EXPECT_TRUE(Shown("shiftHandbrakeIndicator"));
    EXPECT_TRUE(Shown("pedalGasPressed"));
    EXPECT_FALSE(Shown("pedalGasNormal"));
    StepSeconds(2.0);
    EXPECT_EQ(truck->input().throttle(), 1.0f);
    EXPECT_LT(glm::length(truck->transform()->position() - start), 0.1f);

    // Park -> reverse -> neutral -> drive, one key press per position.
    Tap("PageDown");
    EXPECT_FALSE(Shown("shiftHandbrakeIndicator"));
    EXPECT_EQ(truck->input().handbrake(), 0.0f);
    EXPECT_EQ(truck->transmission().gear(), -1);
    StepToReadOut();
    EXPECT_EQ(Text("gearText"), "Gear: -1");
    Tap("PageDown");
    EXPECT_EQ(truck->transmission().gear(), 0);
    Tap("PageDown");
    EXPECT_EQ(Lever()->value(), 3.0f);
    EXPECT_GE(truck->transmission().gear(), 1);
    EXPECT_EQ(truck->input().handbrake(), 0.0f);

    StepSeconds(4.0);
    EXPECT_GT(truck->forwardSpeed(), 2.0f);
    const Vector3 moved = truck->transform()->position() - start;
    EXPECT_GT(glm::dot(moved, truck->transform()->forward()), 5.0f);
    StepToReadOut();
    PlayerData::settings.SetMeasure(true);
    const int kmh = static_cast<int>(truck->speed() * 3.6);
    EXPECT_GT(kmh, 0);
    EXPECT_EQ(Text("speedText"), "Speed: " + std::to_string(kmh) + " km/h");
    EXPECT_EQ(Text("gearText"), "Gear: " + std::to_string(truck->transmission().gear()));

    UiInput::Current().KeyUp("Up");
    EXPECT_TRUE(Shown("pedalGasNormal"));
    EXPECT_FALSE(Shown("pedalGasPressed"));
    Step(1);
    EXPECT_EQ(truck->input().throttle(), 0.0f);
    // Out of park the gas brings no hint.
    UiInput::Current().KeyDown("Up");
    EXPECT_FALSE(Shown("shiftHandbrakeIndicator"));
    UiInput::Current().KeyUp("Up");
}

// With the game standing still (no physics step) the truck keeps the speed it is given: the read-out
// picks it up on the next fifth frame only, truncated, in the chosen unit.
TEST_F(DrivingTest, TheSpeedTextTruncatesInEitherUnitOnEveryFifthFrame) {
    LoadReadyWorld();
    VehiclePhysics* truck = Truck();
    ASSERT_NE(truck, nullptr);
    Time::SetTimeScale(0.0f);
    struct Case {
        bool metric;
        float speed;
        const char* text;
    };
    for (const Case& c : {Case{true, 10.0f, "Speed: 36 km/h"}, Case{false, 10.0f, "Speed: 22 mph"},
                          Case{true, 0.27f, "Speed: 0 km/h"}, Case{false, 25.0f, "Speed: 55 mph"}}) {
        SCOPED_TRACE(c.text);
        StepToReadOut();
        const std::string before = Text("speedText");
        PlayerData::settings.SetMeasure(c.metric);
        truck->rigidbody()->SetVelocity({0.0f, 0.0f, c.speed});
        for (int i = 1; i < 5; ++i) {
            Step(1);
            EXPECT_EQ(Text("speedText"), before) << "frame " << Time::frameCount();
        }
        Step(1);
        ASSERT_EQ(Time::frameCount() % 5, 0);
        EXPECT_EQ(Text("speedText"), c.text);
    }
}

// The camera button toggles the two driving views and saves the choice; a saved value that is
// no view starts on view 0 and is turned into 0 by the next toggle; leaving the crane returns to
// the saved view (this scene has no crane view, so entering it keeps the driving view).
TEST_F(DrivingTest, TheCameraButtonTogglesTheSavedDrivingView) {
    struct Case {
        int saved;
        int firstShown;
        std::vector<int> afterToggles;
    };
    for (const Case& c : {Case{0, 0, {1, 0}}, Case{1, 1, {0, 1}}, Case{7, 0, {0, 1}}}) {
        SCOPED_TRACE(c.saved);
        PlayerData::settings.SetActiveCamera(c.saved);
        cameraChanges.clear();
        LoadReadyWorld();
        auto* controller =
            GameObject::Find("VehicleCameraController")->GetComponent<VehicleCameraController>();
        ASSERT_EQ(controller->_cameras.size(), 2u);
        auto shows = [&](int view) {
            OrbitCameraRig* rig = controller->_cameras[view];
            return Camera::main() == rig->GetComponent<Camera>() && !cameraChanges.empty() &&
                   cameraChanges.back() == rig->transform() && rig->target() == &TripLog::truck->transform();
        };
        EXPECT_TRUE(shows(c.firstShown));
        for (int view : c.afterToggles) {
            Tap("C");
            EXPECT_EQ(PlayerData::settings.ActiveCamera(), view);
            EXPECT_EQ(store().GetInt("gm_settings_camera", -1), view);
            EXPECT_TRUE(shows(view));
        }
        const int saved = PlayerData::settings.ActiveCamera();
        InputEvents::current->CraneSelected(true);
        EXPECT_EQ(Lever()->value(), 0.0f);
        EXPECT_EQ(Truck()->input().handbrake(), 1.0f);
        InputEvents::current->CraneSelected(false);
        EXPECT_TRUE(shows(saved));
        EXPECT_EQ(PlayerData::settings.ActiveCamera(), saved);
        SceneManager::LoadScene("Map");
        Step(2);
        TripLog::Clear();
    }
}

// A drag on the open view turns the shown driving view; a drag that starts on a pedal does not.
TEST_F(DrivingTest, ADragOnTheViewTurnsTheShownCameraButNotOneFromAPedal) {
    LoadReadyWorld();
    auto* controller = GameObject::Find("VehicleCameraController")->GetComponent<VehicleCameraController>();
    OrbitCameraRig* rig = controller->_cameras[controller->ShownCamera()];
    const float yaw = rig->yaw(), pitch = rig->pitch();
    UiInput& input = UiInput::Current();
    const Vector2 middle(960, 700);  // above the truck, clear of every control
    ASSERT_FALSE(UiInput::IsOverUi(middle));
    input.PointerDown(1, middle);
    Step(1);
    input.PointerMove(1, middle + Vector2(50, 20));
    Step(1);
    input.PointerMove(1, middle + Vector2(100, 40));
    Step(1);
    input.PointerUp(1, middle + Vector2(100, 40));
    Step(1);
    EXPECT_NEAR(rig->yaw(), yaw + 100 * rig->dragSensitivity(), 1e-3f);
    EXPECT_NEAR(rig->pitch(), pitch + 40 * rig->dragSensitivity(), 1e-3f);

    const Vector2 gas(1920 - 140, 190);  // the gas pedal's middle
    ASSERT_TRUE(UiInput::IsOverUi(gas));
    input.PointerDown(2, gas);
    Step(1);
    input.PointerMove(2, gas + Vector2(-300, 300));
    Step(1);
    input.PointerUp(2, gas + Vector2(-300, 300));
    Step(1);
    EXPECT_NEAR(rig->yaw(), yaw + 100 * rig->dragSensitivity(), 1e-3f);
    EXPECT_NEAR(rig->pitch(), pitch + 40 * rig->dragSensitivity(), 1e-3f);
}

// The bot driver drives through the screen as a player does: the lever goes from P to D with a
// tap (an OnShift the log shows), the gas pedal lights while it is held, and the truck's input is
// only ever what the screen's controls can send.
TEST_F(DrivingTest, TheAutodriveDrivesThroughTheScreensControls) {
    PlayerData::general.SetCurrentPosition("garage");
    PlayerData::general.SetCurrentDestination("market");
    AutoDriver::enabledForWorld = true;
    LoadReadyWorld();
    VehiclePhysics* truck = Truck();
    ASSERT_NE(truck, nullptr);
    const Vector3 start = truck->transform()->position();
    int gasLit = 0, frames = 0, mismatched = 0;
    for (int i = 0; i < 360; ++i) {
        Step(1);
        ++frames;
        gasLit += Shown("pedalGasPressed") ? 1 : 0;
        EXPECT_EQ(Shown("pedalGasPressed"), !Shown("pedalGasNormal"));
        // Every axis the truck gets is one the screen's controls can send: a pedal is up or down,
        // a steering button held or not.
        const VehicleInput& axes = truck->input();
        auto pressed = [](float v) { return v == 0.0f || v == 1.0f; };
        mismatched +=
            !pressed(axes.throttle()) || !pressed(axes.brakes()) || !pressed(std::abs(axes.steering()));
    }
    EXPECT_EQ(Lever()->value(), 3.0f);  // the screen shows D
    EXPECT_EQ(truck->input().handbrake(), 0.0f);
    EXPECT_GE(truck->transmission().gear(), 1);
    EXPECT_GT(gasLit, 0);
    EXPECT_LT(gasLit, frames);  // on and off, as a foot on a pedal
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(glm::length(truck->transform()->position() - start), 15.0f);
    EXPECT_EQ(Text("gearText").rfind("Gear: ", 0), 0u);
}

// Records the truck's steering input after every frame's Update.
class SteeringProbe : public Component {
public:
    static inline std::vector<float> seen;

protected:
    void LateUpdate() override { seen.push_back(GetComponent<VehiclePhysics>()->input().steering()); }
};

// At trip end the input lets go of the truck at once: the held axes are forgotten and the truck's
// handler is no longer written.
TEST_F(DrivingTest, TripFinishResetsTheInput) {
    LoadReadyWorld();
    auto* input = GameObject::Find("InputManager")->GetComponent<InputManager>();
    UiInput::Current().KeyDown("W");
    UiInput::Current().KeyDown("S");
    UiInput::Current().KeyDown("A");
    Step(1);
    EXPECT_EQ(input->Throttle(), 1.0f);
    EXPECT_EQ(input->Brakes(), 1.0f);
    EXPECT_EQ(input->Steering(), -1.0f);
    EXPECT_EQ(Truck()->input().steering(), -1.0f);

    GameEvents::current->TripFinish("forest");
    EXPECT_EQ(input->Throttle(), 0.0f);
    EXPECT_EQ(input->Brakes(), 0.0f);
    EXPECT_EQ(input->Steering(), 0.0f);
    EXPECT_EQ(input->Vehicle(), nullptr);
    // Whatever now writes the truck's handler keeps it: the input no longer does, although the
    // keys are still held. (The scene is left at the end of this frame.)
    VehiclePhysics* truck = Truck();
    ASSERT_NE(truck, nullptr);
    truck->gameObject()->AddComponent<SteeringProbe>();
    truck->input().SetSteering(0.5f);
    SteeringProbe::seen.clear();
    Step(1);
    ASSERT_FALSE(SteeringProbe::seen.empty());
    EXPECT_EQ(SteeringProbe::seen.front(), 0.5f);
    UiInput::Current().KeyUp("W");
    UiInput::Current().KeyUp("S");
    UiInput::Current().KeyUp("A");
}

}  // namespace
