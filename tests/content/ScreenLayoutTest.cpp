// Every screen of the game and every popup it opens, at the screen sizes players have: no control
// a player can tap lies under another one, nothing is drawn off the screen, and no popup stays
// open under the next. Screens are opened as the program opens them and popups through their
// own controls, as a player would.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "content/scenes/Scenes.h"
#include "core/ApplicationManager.h"
#include "core/GlobalScripts.h"
#include "garage/VehicleManager.h"
#include "map/MapManager.h"
#include "platform/runtime/SceneManager.h"
#include "platform/script/InputScriptRunner.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "services/AdsManager.h"
#include "support/EconomyTestFixture.h"
#include "support/UiLayoutCheck.h"
#include "world/AutoDriver.h"

namespace {

// One scene and the states of it to judge. Each state is script lines (tap NAME, key NAME, ...)
// played on a fresh load of the scene from a fresh save holding the keys below; "" is the scene as
// it opens. A control inside a scroll view is scrolled into view before it is tapped. To judge a
// new scene, add its line to kScreens.
struct Screen {
    std::string scene;
    std::vector<std::string> states;
    std::vector<std::pair<std::string, int>> ints = {};           // stored before the start
    std::vector<std::pair<std::string, std::string>> texts = {};  // stored before the start
    bool autodrive = false;  // the bots drive (the bay's driver parks in the loading area)
};

const std::vector<Screen> kScreens = {
    {"Garage",
     {"", "tap purchaseButton", "tap purchaseButton\ntap ChangeUpperPanel:1", "tap ChangeSection",
      "tap ChangeSection\ntap trailer_timber_hitch_single", "tap Next", "tap titan\ntap ChangeSection",
      "tap purchaseButton\ntap ChangeSection\ntap trailer_timber_hitch_single", "tap Open:GamePausePopup",
      "tap Open:SettingsUI", "tap Open:SettingsUI\ntap OpenSection:1"},
     {{"gm_tutorial_complete", 1}}},
    // The tutorial in each play scene: a popup step as the scene opens, and an action step's
    // pointer on its control (the garage's after the first two popups: typed out, then continued).
    {"Garage", {"", "tap TutorialPopup/Continue\ntap TutorialPopup/Continue\ntap TutorialPopup/Continue\n"
                    "tap TutorialPopup/Continue"}},
    {"Map", {""}, {{"gm_tutorial_step", 8}}},
    {"Map", {""}, {{"gm_tutorial_step", 11}}},
    {"World", {""}, {{"gm_tutorial_step", 14}}},
    {"World", {""}, {{"gm_tutorial_step", 19}}},
    // The sawmill built and the ironworks not, so both factory popups show; the tutorial done, so
    // Drive opens the teleport popup.
    {"Map",
     {"", "tap garage", "tap forest", "tap forest\ntap MapSourcePopup/Drive", "tap sawmill",
      "tap sawmill\ntap MapFactoryPopup/Drive", "tap ironworks", "tap ironworks\ntap MapBuildingPopup/Drive",
      "tap market", "tap market\ntap MapMarketPopup/Drive", "tap OpenStore"},
     {{"gm_tutorial_complete", 1}, {"gm_point_sawmill_built", 1}}},
    {"World", {""}},
    // The forest's bay, come to buy Logs: its popups open once the driver has parked the truck in
    // the loading area.
    {"Location",
     {"", "wait 12\ntap loadingButton", "wait 12\ntap loadingButton\ntap SelectAutomatic",
      "wait 12\ntap loadingButton\ntap SelectManual"},
     {{"gm_tutorial_complete", 1}},
     {{"gm_general_position", "forest"},
      {"gm_point_local_action", "purchase"},
      {"gm_point_local_resource", "logs"},
      {"gm_general_vehicle", "mimas"},
      {"gm_vehicle_mimas_trailer", "trailer_timber_hitch_single"}},
     true},
    // The tutorial's first bay visit: its first popup, then the loading button's pointer once the
    // driver has parked.
    {"Location",
     {"", "wait 12"},
     {{"gm_tutorial_step", 24}},
     {{"gm_general_position", "forest"},
      {"gm_point_local_action", "purchase"},
      {"gm_point_local_resource", "logs"},
      {"gm_general_vehicle", "mimas"},
      {"gm_vehicle_mimas_trailer", "trailer_timber_hitch_single"}},
     true},
    {"Location",
     {"wait 12"},
     {{"gm_tutorial_step", 25}},
     {{"gm_general_position", "forest"},
      {"gm_point_local_action", "purchase"},
      {"gm_point_local_resource", "logs"},
      {"gm_general_vehicle", "mimas"},
      {"gm_vehicle_mimas_trailer", "trailer_timber_hitch_single"}},
     true},
    // The sawmill's bay with Planks aboard where Logs are pending: the warning.
    {"Location",
     {"wait 12\ntap loadingButton"},
     {{"gm_tutorial_complete", 1}},
     {{"gm_general_position", "sawmill"},
      {"gm_point_local_action", "import"},
      {"gm_point_local_resource", "logs"},
      {"gm_general_vehicle", "mimas"},
      {"gm_vehicle_mimas_trailer", "trailer_timber_hitch_single"},
      {"gm_cargo_items_1",
       "{\"name\":\"Planks\",\"position\":{\"x\":-0.52,\"y\":2.475,\"z\":1.3},\"rotation\":{\"x\":0.0,\"y\":0.0,"
       "\"z\":0.0,\"w\":1.0}};"}},
     true},
    // No trailer: the notice.
    {"Location",
     {"wait 12\ntap loadingButton"},
     {{"gm_tutorial_complete", 1}},
     {{"gm_general_position", "forest"}, {"gm_general_vehicle", "mimas"}, {"gm_vehicle_mimas_trailer", "none"}},
     true},
};

const std::vector<std::pair<int, int>> kScreenSizes = {{800, 600}, {1280, 720}, {1600, 720}, {2400, 1080}};

class ScreenLayoutTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Reset();
        LoadShippedCatalog();
        RegisterContent(ContentOptions{HAULROAD_SOURCE_DATA_DIR, ""});
    }
    void TearDown() override {
        EconomyTest::TearDown();
        Reset();
        AutoDriver::ResetForTests();
    }
    static void Reset() {
        GlobalScripts::ResetForTests();
        ApplicationManager::ResetForTests();
        VehicleManager::ResetForTests();
        MapManager::ResetForTests();
        AdsManager::ResetForTests();
        UiScreen::ResetForTests();
        UiInput::ResetForTests();
    }

    // Starts the program into the scene, as `--scene` does.
    void Open(const Screen& screen) {
        for (const auto& [key, value] : screen.ints) store().SetInt(key, value);
        for (const auto& [key, value] : screen.texts) store().SetString(key, value);
        AutoDriver::enabledForWorld = screen.autodrive;
        GlobalScripts::startSceneOverride = screen.scene;
        SceneManager::LoadScene(kStartupSceneName);
        ASSERT_TRUE(StepUntil(
            [&] {
                return SceneManager::activeScene() && SceneManager::activeScene()->name() == screen.scene;
            },
            1200))
            << screen.scene;
        Step(30);  // the first frames set the screen up (the roster, the truck, the map's centring)
    }

    // Plays the lines one by one, scrolling each tapped control into view first.
    void Play(const std::string& lines) {
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("tap ", 0) == 0) UiLayoutCheck::ScrollIntoView(UiFind::Control(line.substr(4)));
            InputScriptRunner runner = InputScriptRunner::FromText(line + "\n", "layout");
            for (int frame = 0; frame < 60 * 30 && !runner.done(); ++frame) {
                runner.Step();
                if (!runner.done()) Step();
            }
            ASSERT_TRUE(runner.finished()) << runner.error();
            Step(2);
        }
    }
};

TEST_F(ScreenLayoutTest, NoControlIsCoveredAndNothingLiesOffScreenAtAnySize) {
    for (const Screen& screen : kScreens) {
        for (const auto& [width, height] : kScreenSizes) {
            for (const std::string& state : screen.states) {
                const std::string where = screen.scene + " at " + std::to_string(width) + "x" +
                                          std::to_string(height) + (state.empty() ? "" : " after: " + state);
                SCOPED_TRACE(where);
                TearDown();
                SetUp();
                UiScreen::SetSize(width, height);
                Open(screen);
                Play(state);
                if (HasFatalFailure()) return;
                const std::vector<std::string> faults = UiLayoutCheck::FaultsWhileScrolling();
                std::string listed;
                for (size_t i = 0; i < faults.size() && i < 12; ++i) listed += "\n  " + faults[i];
                EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << listed;
            }
        }
    }
}

}  // namespace
