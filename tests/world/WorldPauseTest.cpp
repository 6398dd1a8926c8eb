#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"
#include "platform/script/InputScriptRunner.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiInput.h"
#include "world/HudDriver.h"

namespace {

class WorldPauseTest : public WorldTest {
protected:
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        WorldTest::TearDown();
    }
    static bool Shown(const char* name) { return GameObject::Find(name) != nullptr; }
    static void Tap(const char* key) {
        UiInput::Current().KeyDown(key);
        UiInput::Current().KeyUp(key);
    }
    static bool Play(const std::string& script) {
        InputScriptRunner runner = InputScriptRunner::FromText(script);
        runner.Step();
        return !runner.failed();
    }
};

// The pause popup opens over the driving World from its button, Escape and the gamepad's start;
// while it is open game time, the physics and the autodrive stand still, and the pedals under it
// cannot be pressed; closing it lets the trip go on.
TEST_F(WorldPauseTest, PauseStopsTheDriveUntilClosed) {
    Select("mimas", "none");
    AutoDriver::enabledForWorld = true;
    LoadWorld();
    StepSeconds(4.0);
    VehiclePhysics* truck = Truck();
    ASSERT_NE(truck, nullptr);
    ASSERT_GT(truck->speed(), 2.0f);  // under way

    for (const char* how : {"button", "Escape", "start"}) {
        SCOPED_TRACE(how);
        if (std::string(how) == "button")
            ASSERT_TRUE(Play("tap Open:GamePausePopup\n"));
        else if (std::string(how) == "Escape")
            Tap("Escape");
        else {
            UiInput::Current().GamepadButtonDown("start");
            UiInput::Current().GamepadButtonUp("start");
        }
        ASSERT_TRUE(Shown("GamePausePopup"));
        EXPECT_EQ(Time::timeScale(), 0.0f);
        const double time = Time::timeAsDouble();
        const long steps = Physics::stepCount();
        const Vector3 at = truck->transform()->position();
        Step(120);
        EXPECT_EQ(Time::timeAsDouble(), time);
        EXPECT_EQ(Physics::stepCount(), steps);
        EXPECT_EQ(truck->transform()->position(), at);
        EXPECT_FALSE(Play("tap UseGas\n"));  // the popup's dim layer covers the pedals
        // A driver pressing the screen's controls cannot reach them either.
        HudDriver driver;
        EXPECT_FALSE(driver.SetBrakes(true));
        EXPECT_FALSE(driver.SetLever(0));
        EXPECT_FALSE(driver.brakes());
        Tap("Escape");
        EXPECT_FALSE(Shown("GamePausePopup"));
        EXPECT_EQ(Time::timeScale(), 1.0f);
        Step(30);
        EXPECT_GT(glm::length(truck->transform()->position() - at), 0.5f);  // driving on
    }
    // The trip still ends at the forest.
    ASSERT_TRUE(StepUntil([] { return !TripLog::odometerAtFinish.empty(); }, 60 * 120));
    EXPECT_EQ(PlayerData::general.CurrentPosition(), "forest");
}

// Its menu leaves the World for the garage or the map, by the saved position, with game time
// running again; an unfinished tutorial is restarted first.
TEST_F(WorldPauseTest, MenuLeavesForTheGarageOrTheMap) {
    struct Case {
        const char* position;
        int tutorialComplete;
        const char* scene;
    };
    for (const Case c :
         {Case{"garage", 1, "Garage"}, Case{"forest", 1, "Map"}, Case{"garage", 0, "Garage"}}) {
        SCOPED_TRACE(c.position);
        PlayerData::general.SetCurrentPosition(c.position);
        PlayerData::general.SetCurrentDestination(std::string(c.position) == "garage" ? "forest" : "sawmill");
        KeyValueStore::Current().SetInt("gm_tutorial_complete", c.tutorialComplete);
        Select("mimas", "none");
        LoadWorld();
        Tap("Escape");
        ASSERT_TRUE(Play("tap GamePausePopup/Menu\n"));
        EXPECT_EQ(Time::timeScale(), 1.0f);
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == c.scene; }, 600));
        EXPECT_EQ(PlayerData::general.CurrentPosition(), c.position);  // no trip was made
    }
}

}  // namespace
