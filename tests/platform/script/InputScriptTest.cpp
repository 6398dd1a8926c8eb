#include <gtest/gtest.h>

#include <fstream>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "platform/script/InputScript.h"
#include "platform/script/InputScriptRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "support/TestRuntime.h"

namespace {

struct BadLine {
    const char* line;
    const char* problem;
};

void PrintTo(const BadLine& b, std::ostream* os) {
    *os << '"' << b.line << '"';
}

class MalformedLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(MalformedLine, StopsWithTheLineNumberAndTheLine) {
    const std::string text =
        std::string("# a comment\n\nwait 1\n") + GetParam().line + "\ntap purchaseButton\n";
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, "play.txt", &script, &error));
    EXPECT_EQ(error, std::string("play.txt:4: ") + GetParam().line + ": " + GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedLine,
    ::testing::Values(BadLine{"tap", "tap needs a control name or a position X Y"},
                      BadLine{"hold gasPedal", "hold needs a control name and a number of seconds"},
                      BadLine{"hold gasPedal long", "the hold time is not a number"},
                      BadLine{"hold gasPedal -1", "the hold time is negative"},
                      BadLine{"slide volume", "slide needs a slider name and a value"},
                      BadLine{"slide volume loud", "the slider value is not a number"},
                      BadLine{"wait", "wait needs one number of seconds"},
                      BadLine{"wait 1 2", "wait needs one number of seconds"},
                      BadLine{"wait soon", "the wait time is not a number"},
                      BadLine{"wait -0.5", "the wait time is negative"},
                      BadLine{"wait nan", "the wait time is not a number"},
                      // Finite as a double, an infinity as the float the runner waits on.
                      BadLine{"wait 1e300", "the wait time is not a number"},
                      BadLine{"hold UseGas 4e38", "the hold time is not a number"},
                      BadLine{"wait-scene", "wait-scene needs one scene name"},
                      BadLine{"shot", "shot needs a file name"}, BadLine{"key", "key needs a key name"},
                      BadLine{"jump 3", "unknown command \"jump\""}));

TEST(InputScriptParse, ReadsEveryCommand) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        InputScript::Parse("  # setup\r\n"
                           "tap purchaseButton\n"
                           "tap MapTeleportPopup/Drive\n"
                           "tap 960 540.5\n"
                           "hold gasPedal 2.5\n"
                           "slide shiftSlider 3\n"
                           "key Right\n"
                           "\n"
                           "wait 0.25\n"
                           "wait-scene Map\n"
                           "shot out/map.png",
                           "s", &script, &error))
        << error;
    const auto& a = script.actions();
    ASSERT_EQ(a.size(), 9u);
    EXPECT_EQ(a[0].kind, ScriptAction::Kind::TapName);
    EXPECT_EQ(a[0].name, "purchaseButton");
    EXPECT_EQ(a[0].line, 2);
    EXPECT_EQ(a[1].name, "MapTeleportPopup/Drive");
    EXPECT_EQ(a[2].kind, ScriptAction::Kind::TapPoint);
    EXPECT_FLOAT_EQ(a[2].y, 540.5f);
    EXPECT_EQ(a[3].kind, ScriptAction::Kind::Hold);
    EXPECT_EQ(a[3].name, "gasPedal");
    EXPECT_FLOAT_EQ(a[3].seconds, 2.5f);
    EXPECT_EQ(a[4].kind, ScriptAction::Kind::Slide);
    EXPECT_FLOAT_EQ(a[4].value, 3.0f);
    EXPECT_EQ(a[5].name, "Right");
    EXPECT_FLOAT_EQ(a[6].seconds, 0.25f);
    EXPECT_EQ(a[6].line, 9);
    EXPECT_EQ(a[7].name, "Map");
    EXPECT_EQ(a[8].name, "out/map.png");
}

class InputScriptRunnerTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        root = UiFactory::Canvas("Canvas");
        button = UiFactory::Button(root, "purchaseButton", "Buy");
        UiFactory::Place(button, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
        button->onClick.AddListener([this] { ++clicks; });
    }
    // Runs the script to its end (or at most `frames` frames) and returns the runner's status.
    int Run(InputScriptRunner& runner, int frames = 10000) {
        runner.Attach();
        StepUntil([&] { return runner.done(); }, frames);
        return runner.exitStatus();
    }
    GameObject* root = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(InputScriptRunnerTest, TapsByNameAndByPosition) {
    // The button is 100..300 x 100..200 from the lower-left: 880..980 from the top.
    auto runner = InputScriptRunner::FromText("tap purchaseButton\ntap 150 930\ntap 150 150\n");
    EXPECT_EQ(Run(runner), 0);
    EXPECT_TRUE(runner.finished());
    EXPECT_EQ(clicks, 2);  // the tap at 150,150 from the top hits nothing, as a player's would
}

TEST_F(InputScriptRunnerTest, PositionsAreReferencePixelsOnAnyScreen) {
    UiScreen::SetSize(960, 540);
    auto runner = InputScriptRunner::FromText("tap 290 970\n");  // inside the button's reference rectangle
    EXPECT_EQ(Run(runner), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputScriptRunnerTest, ControlUnderAPopupPanelFailsLikeAPlayersTap) {
    Image* panel = UiFactory::Image(root, "GamePausePopup");
    panel->GetComponent<RectTransform>()->Stretch();
    auto runner = InputScriptRunner::FromText("wait 0.1\ntap purchaseButton\ntap 150 930\n", "play.txt");
    EXPECT_EQ(Run(runner), 3);
    EXPECT_TRUE(runner.failed());
    EXPECT_EQ(
        runner.error(),
        "play.txt:2: tap purchaseButton: \"Canvas/purchaseButton\" cannot be tapped: a tap there reaches "
        "\"Canvas/GamePausePopup\"");
    EXPECT_EQ(runner.position(), 1u);  // stopped at that line; the next never ran
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Logged("play.txt:2: tap purchaseButton"));
}

TEST_F(InputScriptRunnerTest, MissingHiddenOrLockedControlsFail) {
    struct Case {
        std::function<void()> arrange;
        std::string line;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {[] {}, "tap sellButton", "no active control named \"sellButton\""},
        {[&] { button->gameObject()->SetActive(false); }, "tap purchaseButton",
         "no active control named \"purchaseButton\""},
        {[&] { button->SetInteractable(false); }, "tap purchaseButton",
         "\"Canvas/purchaseButton\" is not interactable"},
        {[&] { UiFactory::Label(root, "title", "Garage"); }, "tap title",
         "\"Canvas/title\" is not a control on a canvas"},
        {[] {}, "slide purchaseButton 2", "\"Canvas/purchaseButton\" is not a slider"},
    };
    for (const auto& c : cases) {
        button->gameObject()->SetActive(true);
        button->SetInteractable(true);
        c.arrange();
        auto runner = InputScriptRunner::FromText(c.line + "\n", "s.txt");
        EXPECT_EQ(Run(runner), 3) << c.line;
        EXPECT_EQ(runner.error(), "s.txt:1: " + c.line + ": " + c.problem);
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputScriptRunnerTest, MalformedScriptFailsBeforeDoingAnything) {
    auto runner = InputScriptRunner::FromText("tap purchaseButton\nwait forever\n", "s.txt");
    EXPECT_TRUE(runner.failed());
    EXPECT_EQ(runner.exitStatus(), 3);
    EXPECT_EQ(runner.error(), "s.txt:2: wait forever: the wait time is not a number");
    Run(runner);
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputScriptRunnerTest, HoldPressesForTheGameTimeGiven) {
    HoldButton* gas = UiFactory::HoldButton(root, "gasPedal");
    UiFactory::Place(gas, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    double downAt = -1, upAt = -1;
    gas->onDown.AddListener([&] { downAt = Time::timeAsDouble(); });
    gas->onUp.AddListener([&] { upAt = Time::timeAsDouble(); });
    auto runner = InputScriptRunner::FromText("hold gasPedal 1.5\n");
    runner.Attach();
    Step(10);
    EXPECT_TRUE(gas->isHeld());
    EXPECT_EQ(UiInput::Current().touchCount(), 1);  // a scripted finger
    StepUntil([&] { return runner.done(); });
    EXPECT_FALSE(gas->isHeld());
    ASSERT_GE(downAt, 0.0);
    EXPECT_NEAR(upAt - downAt, 1.5, 1.0 / 60.0 + 1e-6);
}

TEST_F(InputScriptRunnerTest, SlideSetsTheSliderThroughThePointer) {
    Slider* lever = UiFactory::Slider(root, "shiftSlider", 0, 3, true);
    UiFactory::Place(lever, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 60});
    std::vector<float> values;
    lever->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    auto runner =
        InputScriptRunner::FromText("slide shiftSlider 3\nslide shiftSlider 1\nslide shiftSlider 9\n");
    EXPECT_EQ(Run(runner), 0);
    EXPECT_EQ(values, (std::vector<float>{3, 1, 3}));  // past the end is the end

    Slider* volume = UiFactory::Slider(root, "volume", 0, 1, false);
    UiFactory::Place(volume, {0, 0}, {0, 0}, {0, 0}, {600, 600}, {400, 40});
    auto ends = InputScriptRunner::FromText("slide volume 1\n");
    EXPECT_EQ(Run(ends), 0);
    EXPECT_EQ(volume->value(), 1.0f);  // the very end, not a hair below it
    auto middle = InputScriptRunner::FromText("slide volume 0.3\nslide volume 0\n");
    middle.Attach();
    Step(1);  // one line per frame
    EXPECT_NEAR(volume->value(), 0.3f, 1e-5f);
    Step(1);
    EXPECT_EQ(volume->value(), 0.0f);
}

TEST_F(InputScriptRunnerTest, KeyGoesThroughItsBinding) {
    UiInput::Current().BindKey("Return", "purchaseButton");
    auto runner = InputScriptRunner::FromText("key Return\nkey Escape\n");
    EXPECT_EQ(Run(runner), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputScriptRunnerTest, WaitTakesGameTimeAndStandsStillWhilePaused) {
    auto runner = InputScriptRunner::FromText("wait 1\ntap purchaseButton\n");
    runner.Attach();
    StepSeconds(0.9);
    Time::SetTimeScale(0.0f);
    Step(200);
    EXPECT_EQ(clicks, 0);
    Time::SetTimeScale(1.0f);
    StepSeconds(0.2);
    EXPECT_TRUE(runner.finished());
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputScriptRunnerTest, WaitSceneWaitsForTheLoadThenActsOnTheScene) {
    int mapClicks = 0;
    SceneManager::Register("Map", [&](Scene&) {
        GameObject* canvas = UiFactory::Canvas("MapCanvas");
        Button* forest = UiFactory::Button(canvas, "forest");
        forest->onClick.AddListener([&] { ++mapClicks; });
    });
    auto runner = InputScriptRunner::FromText("wait-scene Map\ntap forest\n");
    runner.Attach();
    Step(30);
    EXPECT_FALSE(runner.done());
    SceneManager::LoadScene("Map");
    StepUntil([&] { return runner.done(); }, 10);
    EXPECT_EQ(runner.exitStatus(), 0);
    EXPECT_EQ(mapClicks, 1);
}

TEST_F(InputScriptRunnerTest, WaitSceneTimesOut) {
    auto runner = InputScriptRunner::FromText("wait-scene World\n", "s.txt");
    runner.Attach();
    StepSeconds(59.0);
    EXPECT_FALSE(runner.done());
    StepSeconds(1.1);
    EXPECT_EQ(runner.exitStatus(), 3);
    EXPECT_EQ(runner.error(),
              "s.txt:1: wait-scene World: the scene \"World\" was not loaded within 60 s of game time");
}

TEST_F(InputScriptRunnerTest, ShotAsksTheCallback) {
    std::vector<std::string> shots;
    bool succeed = true;
    auto runner = InputScriptRunner::FromText("shot a.png\nshot b.png\n", "s.txt");
    runner.SetScreenshot([&](const std::string& f) {
        shots.push_back(f);
        return succeed;
    });
    EXPECT_EQ(Run(runner), 0);
    EXPECT_EQ(shots, (std::vector<std::string>{"a.png", "b.png"}));

    succeed = false;
    auto failing = InputScriptRunner::FromText("shot c.png\n", "s.txt");
    failing.SetScreenshot([&](const std::string&) { return succeed; });
    EXPECT_EQ(Run(failing), 3);
    EXPECT_EQ(failing.error(), "s.txt:1: shot c.png: the screenshot \"c.png\" was not written");

    auto headless = InputScriptRunner::FromText("shot d.png\n", "s.txt");
    EXPECT_EQ(Run(headless), 0);
    EXPECT_TRUE(Logged("no screenshots in this backend; skipped"));
}

TEST_F(InputScriptRunnerTest, ReadsFilesAndReportsAnUnreadableOne) {
    TempDir dir;
    {
        std::ofstream out(dir.file("play.txt"));
        out << "tap purchaseButton\n";
    }
    auto runner = InputScriptRunner::FromFile(dir.file("play.txt"));
    EXPECT_EQ(Run(runner), 0);
    EXPECT_EQ(clicks, 1);

    auto missing = InputScriptRunner::FromFile(dir.file("none.txt"));
    EXPECT_TRUE(missing.failed());
    EXPECT_EQ(missing.exitStatus(), 2);
}

TEST_F(InputScriptRunnerTest, EmptyScriptIsFinishedAtOnce) {
    auto runner = InputScriptRunner::FromText("# nothing to do\n\n");
    EXPECT_TRUE(runner.finished());
    EXPECT_EQ(runner.exitStatus(), 0);
}

}  // namespace
