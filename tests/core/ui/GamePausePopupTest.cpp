/*
 * Tests the pause popup: opening it sets the time scale to 0, closing it sets the scale back to 1,
 * and Menu() closes it and picks the next scene. With the tutorial unfinished, Menu() first raises
 * OnTutorialRestart. The handler is a static function that notes the time scale and the popup's
 * state at that instant, so a test can check the order of steps after Menu() has returned.
 */
#include <gtest/gtest.h>

#include "core/ApplicationManager.h"
#include "core/events/GameEvents.h"
#include "core/ui/GamePausePopup.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "save/PlayerData.h"
#include "support/TestRuntime.h"

namespace {

// A routine that counts the seconds of game time it has waited.
class Ticker : public Component {
public:
    // Goes up once per half second of game time, about two per second at normal scale.
    int ticks = 0;

protected:
    void Start() override { StartRoutine(Tick()); }

private:
    // Has no end of its own, so the count stops only when game time or the component does.
    Routine Tick() {
        while (true) {
            co_await WaitForSeconds(0.5f);
            ++ticks;
        }
    }
};

class GamePausePopupTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        ApplicationManager::ResetForTests();
        // Empty builders are enough, as the tests look at the scene name that was chosen and not
        // at a scene's content.
        for (const char* name : {"Garage", "Map", "Loading"}) SceneManager::Register(name, [](Scene&) {});
        events = GameObject::Create("Events")->AddComponent<GameEvents>();
        events->OnTutorialRestart.Subscribe(&RecordRestart);
        popupObject = GameObject::Create("GamePausePopup");
        popup = popupObject->AddComponent<GamePausePopup>();
        popupObject->SetActive(false);
        // The list is static and outlives a single test, so entries of an earlier one are dropped
        // here.
        restarts().clear();
    }
    void TearDown() override {
        // Done before the base tear-down, while `events` is still there to be used.
        events->OnTutorialRestart.Unsubscribe(&RecordRestart);
        ApplicationManager::ResetForTests();
        RuntimeTest::TearDown();
    }
    struct Restart {
        float timeScale;
        bool popupOpen;
    };
    static std::vector<Restart>& restarts() {
        static std::vector<Restart> r;
        return r;
    }
    // Returns a reference to the pointer so that a test can assign the popup through it.
    static GamePausePopup*& current() {
        static GamePausePopup* p = nullptr;
        return p;
    }
    // Being static, it cannot reach the fixture's `popup` and goes through current(). A test must
    // set that before calling Menu(), since the pointer is used without a null check.
    static void RecordRestart() { restarts().push_back({Time::timeScale(), current()->isOpen()}); }

    GameEvents* events = nullptr;
    GameObject* popupObject = nullptr;
    GamePausePopup* popup = nullptr;
};

TEST_F(GamePausePopupTest, OpenStopsGameTimeUntilClosed) {
    auto* ticker = GameObject::Create("ticker")->AddComponent<Ticker>();
    StepSeconds(1.0);
    const int before = ticker->ticks;
    popup->Open();
    EXPECT_TRUE(popupObject->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // 300 frames pass at scale 0, many more than a tick needs at normal speed, yet the count must
    // not move.
    Step(300);
    EXPECT_EQ(ticker->ticks, before);
    popup->Close();
    EXPECT_FALSE(popupObject->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    StepSeconds(1.0);
    EXPECT_GT(ticker->ticks, before);
}

// The tutorial flag is left unset here, which counts as unfinished. The recorded scale of 0 and
// open popup prove that the raise comes before closing; the checks after it show the closed state.
TEST_F(GamePausePopupTest, MenuRestartsAnUnfinishedTutorialBeforeClosingAndSwitching) {
    current() = popup;
    PlayerData::general.SetCurrentPosition("forest");
    popup->Open();
    popup->Menu();
    ASSERT_EQ(restarts().size(), 1u);
    EXPECT_EQ(restarts()[0].timeScale, 0.0f);  // raised while still paused and open
    EXPECT_TRUE(restarts()[0].popupOpen);
    EXPECT_TRUE(Logged("Handle event OnTutorialRestart"));
    EXPECT_FALSE(popupObject->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(ApplicationManager::nextSceneName, "Map");
}

TEST_F(GamePausePopupTest, MenuWithTheTutorialFinishedGoesToTheGarage) {
    current() = popup;
    // With this flag at 1, Menu() raises no restart, so the list stays empty.
    store().SetInt("gm_tutorial_complete", 1);
    PlayerData::general.SetCurrentPosition("garage");
    popup->Open();
    popup->Menu();
    EXPECT_TRUE(restarts().empty());
    EXPECT_EQ(ApplicationManager::nextSceneName, "Garage");
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
