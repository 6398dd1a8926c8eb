/*
 * Checks a small text language that plays input into the UI, from parsing through running to
 * recording. Parsing gives a list of actions or one error naming file, line and problem. The
 * runner tests build a canvas, make a runner from text, attach it and step frames; the runner acts
 * through the same pointer and key input a player uses, so covered or locked controls refuse it.
 * Exit status 0 means the script ran through, 3 that it failed, 2 that its file could not be read.
 * The last test records a run and compares its replay frame by frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "platform/console/DebugConsole.h"
#include "platform/runtime/Runtime.h"
#include "platform/script/InputRecorder.h"
#include "platform/script/InputScript.h"
#include "platform/script/InputScriptRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "support/TestRuntime.h"

namespace {

struct BadLine {
    const char* line;
    const char* problem;
};

// GoogleTest finds this function through the argument's namespace and uses it to show the
// parameter; without it a failing case would print the struct's raw bytes.
void PrintTo(const BadLine& b, std::ostream* os) {
    *os << '"' << b.line << '"';
}

class MalformedLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(MalformedLine, StopsWithTheLineNumberAndTheLine) {
    // The bad line is the fourth: a comment, a blank line and a valid wait come before it, so the
    // ":4:" below shows that comments and blanks are counted. The tap after it is valid and must
    // not change the error.
    const std::string text =
        std::string("# a comment\n\nwait 1\n") + GetParam().line + "\ntap purchaseButton\n";
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, "play.txt", &script, &error));
    EXPECT_EQ(error, std::string("play.txt:4: ") + GetParam().line + ": " + GetParam().problem);
}

// The rows break different rules: too few or too many words, a value that is not a finite number
// or is out of range, an unknown name, an unclosed quote, a timed action that is not the last on
// its line. Missing words are told apart from bad ones, so "wait" and "wait soon" give different
// problems. 4e38 is refused because the largest float is about 3.4e38.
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
                      BadLine{"jump 3", "unknown command \"jump\""},
                      BadLine{"key-down Wheel", "unknown key \"Wheel\""},
                      BadLine{"key-up", "key-up needs a key name"},
                      BadLine{"pad-down triangle", "unknown gamepad button \"triangle\""},
                      BadLine{"drag mapView 10", "drag needs a control name or a position X Y, then DX DY and maybe seconds"},
                      BadLine{"drag mapView 10 20 -1", "the drag time is negative"},
                      BadLine{"wheel mapView", "wheel needs a control name and a number of steps"},
                      BadLine{"resize 800", "resize needs a width and a height in whole pixels"},
                      BadLine{"resize 10 10", "the size must be 64 to 16384 pixels"},
                      BadLine{"wait-frames 0", "wait-frames needs a whole number of frames, at least 1"},
                      BadLine{"type \"open", "the text's closing quote is missing"},
                      BadLine{"expect", "expect needs a label name and a text"},
                      BadLine{"frame-times 0.01 2", "a frame time must be a number from 0 to 1"},
                      BadLine{"pointer-down thumb 1 2", "a pointer is \"mouse\" or a finger's number"},
                      BadLine{"wait 1; tap purchaseButton", "only the last action of a line may take time"}));

TEST(InputScriptParse, ReadsTheLinesOfDragsWheelsHeldKeysAndChecks) {
    InputScript script;
    std::string error;
    // The input covers both forms of drag and wheel, by name and by position, and quoted text in
    // which a semicolon or an escaped quote is part of the text.
    ASSERT_TRUE(InputScript::Parse("drag mapView 10 -20\n"
                                   "drag map view 1 2 0\n"
                                   "drag 100 200 30 40 1.5\n"
                                   "wheel mapView -2\n"
                                   "wheel 5 6 1 -1\n"
                                   "key-down w; key-up Keypad Enter; key \";\"\n"
                                   "type \"tp \\\"a;b\\\" \"\n"
                                   "expect coinsText 1,500 coins\n"
                                   "expect-pref gm_general_position \"forest\"\n"
                                   "pointer-down mouse 1.5 2; pointer-up 3 4 5\n",
                                   "s", &script, &error))
        << error;
    const auto& a = script.actions();
    ASSERT_EQ(a.size(), 13u);
    EXPECT_EQ(a[0].kind, ScriptAction::Kind::DragName);
    EXPECT_EQ(a[0].name, "mapView");
    EXPECT_EQ(a[0].dy, -20.0);
    EXPECT_FLOAT_EQ(a[0].seconds, ScriptAction::kDefaultDragSeconds);
    // The numbers are taken from the end of the line, so the name may hold a space: "map view",
    // then DX 1, DY 2 and 0 seconds.
    EXPECT_EQ(a[1].name, "map view");
    EXPECT_EQ(a[1].seconds, 0.0);
    EXPECT_FALSE(a[1].TakesTime());
    EXPECT_EQ(a[2].kind, ScriptAction::Kind::DragPoint);
    EXPECT_EQ(a[2].x, 100.0);
    EXPECT_EQ(a[2].dx, 30.0);
    EXPECT_EQ(a[2].seconds, 1.5);
    EXPECT_EQ(a[3].kind, ScriptAction::Kind::WheelName);
    EXPECT_EQ(a[3].dy, -2.0);
    EXPECT_EQ(a[4].kind, ScriptAction::Kind::WheelPoint);
    // The vertical steps come first and the sideways ones second: "1 -1" gives dy 1 and dx -1.
    EXPECT_EQ(a[4].dx, -1.0);
    EXPECT_EQ(a[5].name, "W");  // SDL's spelling, which the bindings use
    EXPECT_TRUE(a[5].chained);
    EXPECT_EQ(a[6].name, "Keypad Enter");
    EXPECT_EQ(a[7].name, ";");
    EXPECT_FALSE(a[7].chained);
    EXPECT_EQ(a[7].line, 6);
    // Inside quotes the escaped quotes are undone, and the semicolon and the trailing blank stay.
    EXPECT_EQ(a[8].argument, "tp \"a;b\" ");
    EXPECT_EQ(a[9].name, "coinsText");
    // The first word is the label; the rest of the line, blanks included, is the text.
    EXPECT_EQ(a[9].argument, "1,500 coins");
    EXPECT_EQ(a[10].argument, "forest");
    EXPECT_EQ(a[11].pointer, ScriptAction::kMousePointer);
    EXPECT_EQ(a[12].pointer, 3);
    EXPECT_EQ(a[12].y, 5.0);
    // Quote and the parser must be each other's reverse, also for quotes, a semicolon, blanks at
    // either end and a "#".
    for (const std::string text : {"tp \"a;b\" ", "forest", " x", "a#b"}) {
        InputScript back;
        ASSERT_TRUE(InputScript::Parse("type " + InputScript::Quote(text), "q", &back, &error)) << error;
        EXPECT_EQ(back.actions().front().argument, text);
    }
}

TEST(InputScriptParse, ReadsEveryCommand) {
    InputScript script;
    std::string error;
    // The first line starts with blanks and ends in a carriage return, and the last has no line
    // end; both must be read.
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
        // Puts the button's lower-left corner at 100,100 with a size of 200 by 100. The tap
        // positions in the tests are worked out from this rectangle.
        UiFactory::Place(button, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
        button->onClick.AddListener([this] { ++clicks; });
    }
    // Runs the script to its end (or at most `frames` frames) and returns the runner's status.
    int Run(InputScriptRunner& runner, int frames = 10000) {
        runner.Attach();
        // The limit on frames keeps a script that never ends from hanging the test.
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
    // Script positions count from the top: 150,930 is 1080 - 930 = 150 from the bottom and so
    // inside the button.
    EXPECT_EQ(Run(runner), 0);
    EXPECT_TRUE(runner.finished());
    EXPECT_EQ(clicks, 2);  // the tap at 150,150 from the top hits nothing, as a player's would
}

TEST_F(InputScriptRunnerTest, PositionsAreReferencePixelsOnAnyScreen) {
    // Half the reference size in each direction, so the script's 290,970 lands at 145,485 on the
    // screen. Taken as raw pixels, 970 would lie outside a screen 540 high.
    UiScreen::SetSize(960, 540);
    auto runner = InputScriptRunner::FromText("tap 290 970\n");  // inside the button's reference rectangle
    EXPECT_EQ(Run(runner), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputScriptRunnerTest, ControlUnderAPopupPanelFailsLikeAPlayersTap) {
    Image* panel = UiFactory::Image(root, "GamePausePopup");
    // Added after the button and stretched over the canvas, the panel lies on top and takes a tap
    // meant for the button.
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
        // Undoes the previous row. Without it the button would still be hidden when the row for a
        // locked one runs, and the error would say there is no such control.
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
    // -1 means the event has not come; the check below for a value of 0 or more catches a press
    // that never happened.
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
    // Press and release can only fall on frames, so the length may be off by one frame of 1/60 s,
    // plus rounding.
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
    // The value becomes a pointer position and is read back from it, which costs a little
    // precision; the two ends are compared exactly.
    EXPECT_NEAR(volume->value(), 0.3f, 1e-5f);
    Step(1);
    EXPECT_EQ(volume->value(), 0.0f);
}

TEST_F(InputScriptRunnerTest, KeyGoesThroughItsBinding) {
    // Only Return is bound here. The Escape line shows that a key this test binds to nothing
    // passes without failing the script.
    UiInput::Current().BindKey("Return", "purchaseButton");
    auto runner = InputScriptRunner::FromText("key Return\nkey Escape\n");
    EXPECT_EQ(Run(runner), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputScriptRunnerTest, WaitTakesGameTimeAndStandsStillWhilePaused) {
    auto runner = InputScriptRunner::FromText("wait 1\ntap purchaseButton\n");
    runner.Attach();
    // 0.9 s before the pause and 0.2 s after it make 1.1 s, so the 200 paused frames must add
    // nothing for the wait of 1 s to end when it does.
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
    // The button forest exists only once the scene is built, so the tap can succeed only if
    // wait-scene has held the script until then.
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
    // 59 s is still inside the limit of 60 s; the next 1.1 s take the clock to 60.1 s.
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
    // The callback's return value decides the line: true lets the script go on, false fails it.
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

    // With no callback set a shot is logged and skipped, so the same script also runs where
    // nothing is drawn.
    auto headless = InputScriptRunner::FromText("shot d.png\n", "s.txt");
    EXPECT_EQ(Run(headless), 0);
    EXPECT_TRUE(Logged("no screenshots in this backend; skipped"));
}

TEST_F(InputScriptRunnerTest, ReadsFilesAndReportsAnUnreadableOne) {
    TempDir dir;
    {
        // The block closes the stream, so the text is on disk before the runner opens the file.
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
    // True without Attach and before any frame.
    EXPECT_TRUE(runner.finished());
    EXPECT_EQ(runner.exitStatus(), 0);
}

}  // namespace

namespace {

// A scroll view (a list 3000 reference pixels tall in a 400-pixel viewport), a hold button bound
// to W, a button counting taps, a slider, and a pause button that stops game time.
class ScriptedScreen : public InputScriptRunnerTest {
protected:
    void SetUp() override {
        InputScriptRunnerTest::SetUp();
        list = UiFactory::ScrollView(root, "list");
        UiFactory::Place(list, {0, 0}, {0, 0}, {0, 0}, {1000, 300}, {400, 400});
        // A list of 3000 in a view of 400 leaves 2600 to scroll, far more than the tests use, so
        // the end never cuts a distance short.
        list->content()->SetSizeDelta({0, 3000});
        gas = UiFactory::HoldButton(root, "UseGas");
        UiFactory::Place(gas, {1, 0}, {1, 0}, {1, 0}, {-100, 100}, {150, 150});
        UiInput::Current().BindKey("W", "UseGas");
        volume = UiFactory::Slider(root, "volume", 0, 100, false);
        UiFactory::Place(volume, {0, 1}, {0, 1}, {0, 1}, {100, -100}, {600, 50});
        Button* pause = UiFactory::Button(root, "pause", "II");
        UiFactory::Place(pause, {1, 1}, {1, 1}, {1, 1}, {-50, -50}, {120, 120});
        // The same tap pauses and resumes, so a second one starts game time again.
        pause->onClick.AddListener([] { Time::SetTimeScale(Time::timeScale() == 0.0f ? 1.0f : 0.0f); });
        DebugConsole::Current().Enable();
    }
    float scrolled() const { return list->content()->anchoredPosition().y; }
    ScrollView* list = nullptr;
    HoldButton* gas = nullptr;
    Slider* volume = nullptr;
};

TEST_F(ScriptedScreen, DragAndWheelMoveAScrollViewAsAFingerAndAMouseWould) {
    // Dragging up by 250 scrolls the list down by 250; then two notches by name and one by
    // position add 3 * 60, for 430 in all.
    auto runner = InputScriptRunner::FromText("drag list 0 -250 0.5\nwheel list -2\nwheel 1200 780 -1\n");
    runner.Attach();
    // 15 frames are 0.25 s, half of the drag.
    Step(15);
    EXPECT_GT(scrolled(), 0.0f);
    EXPECT_LT(scrolled(), 250.0f);  // on its way, over half a second
    EXPECT_EQ(UiInput::Current().touchCount(), 1);
    StepUntil([&] { return runner.done(); });
    EXPECT_EQ(runner.exitStatus(), 0) << runner.error();
    EXPECT_EQ(UiInput::Current().touchCount(), 0);
    // Screen and reference pixels are the same at 1920x1080; each notch down scrolls 60 pixels.
    EXPECT_FLOAT_EQ(scrolled(), 250.0f + 3 * 60.0f);

    // The slider is what the wheel meets there and it does not scroll, so the first line fails and
    // the drag never runs.
    auto covered = InputScriptRunner::FromText("wheel volume 1\ndrag pause 0 10\n", "s.txt");
    EXPECT_EQ(Run(covered), 3);
    EXPECT_EQ(covered.error(),
              "s.txt:1: wheel volume 1: \"Canvas/volume\" cannot be scrolled: the wheel there reaches "
              "\"Canvas/volume\"");
}

TEST_F(ScriptedScreen, AKeyHeldDownHoldsItsControlUntilLetGo) {
    // Pressed as "w" and let go as "W": both spellings mean the same key.
    auto runner = InputScriptRunner::FromText("key-down w\nwait 2\nkey-up W\nwait 0.5\n");
    runner.Attach();
    StepSeconds(1.0);
    EXPECT_TRUE(gas->isHeld());
    EXPECT_EQ(UiInput::Current().touchCount(), 0);  // a key is no finger
    // 2.2 s in all: past the release at about 2 s, but before the last wait ends.
    StepSeconds(1.2);
    EXPECT_FALSE(gas->isHeld());
    StepUntil([&] { return runner.done(); });
    EXPECT_EQ(runner.exitStatus(), 0);
}

TEST_F(ScriptedScreen, ExpectChecksWhatALabelShowsAndWhatTheSaveHolds) {
    // The sprite tag is markup and not part of what the label shows, so the text compared is
    // "1,500".
    UiFactory::Label(root, "coinsText", "1,500 <sprite=0>");
    store().SetInt("gm_general_coins", 1500);
    store().SetFloat("gm_settings_sound", 0.35f);
    store().SetString("gm_general_position", "forest");
    // Saved values are compared as text whatever their type, and a button's name leads to the
    // caption on it.
    auto passing = InputScriptRunner::FromText(
        "expect coinsText 1,500\nexpect purchaseButton Buy\nexpect-pref gm_general_coins 1500\n"
        "expect-pref gm_settings_sound 0.35\nexpect-pref gm_general_position forest\n");
    EXPECT_EQ(Run(passing), 0) << passing.error();
    // 150 against 1500 and 0.3 against 0.35 show that the whole value has to match, not just its
    // start.
    const struct {
        const char* line;
        const char* problem;
    } failing[] = {
        {"expect coinsText 1,000", "the label \"Canvas/coinsText\" shows \"1,500\", not \"1,000\""},
        {"expect list 1", "\"Canvas/list\" is not a label"},
        {"expect nothing 1", "no active label named \"nothing\""},
        {"expect-pref gm_general_coins 150", "the save holds \"1500\" under \"gm_general_coins\", not \"150\""},
        {"expect-pref gm_settings_sound 0.3", "the save holds \"0.35\" under \"gm_settings_sound\", not \"0.3\""},
        {"expect-pref gm_general_skips 0", "the save holds no value under \"gm_general_skips\""},
    };
    for (const auto& f : failing) {
        auto runner = InputScriptRunner::FromText(std::string(f.line) + "\n", "s.txt");
        EXPECT_EQ(Run(runner), 3) << f.line;
        EXPECT_EQ(runner.error(), std::string("s.txt:1: ") + f.line + ": " + f.problem);
    }
}

TEST_F(ScriptedScreen, WaitsCountFromThePreviousLineAndALineSharesItsFrame) {
    // 0.1 s after the first tap is 6 frames; the second tap runs in the frame after the wait ends.
    std::vector<int> frames;
    button->onClick.AddListener([&] { frames.push_back(Time::frameCount()); });
    auto runner = InputScriptRunner::FromText(
        "tap purchaseButton\nwait 0.1\ntap purchaseButton\nwait-frames 3\ntap purchaseButton; tap purchaseButton\n");
    EXPECT_EQ(Run(runner), 0);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[1] - frames[0], 7);
    // Three frames of waiting and one for the tap itself.
    EXPECT_EQ(frames[2] - frames[1], 4);
    EXPECT_EQ(frames[3], frames[2]);
}

TEST_F(ScriptedScreen, FrameTimesAndResizeTakeEffectFromTheFirstFrame) {
    std::vector<int> sizes;
    // frame-time sets the length of frames from here on, while frame-times lists the lengths of
    // the next two only.
    auto runner = InputScriptRunner::FromText("frame-time 0.05; resize 800 600\nframe-times 0.01 0.02\nwait-frames 4\n");
    // Packs both numbers into one: 800 * 10000 + 600 = 8000600.
    runner.SetResize([&](int w, int h) { sizes.push_back(w * 10000 + h); });
    // Attach already carries out both leading lines, so the checks below hold before a frame has
    // run.
    runner.Attach();
    EXPECT_EQ(UiScreen::width(), 800);
    EXPECT_EQ(sizes, (std::vector<int>{8000600}));
    std::vector<double> deltas;
    for (int i = 0; i < 5 && !runner.done(); ++i) {
        // The argument is the frame length used when the script sets none; 1/60 is absent from the
        // result because the script sets all of them.
        deltas.push_back(runner.FrameDelta(1.0 / 60.0));
        Runtime::Get().Frame(deltas.back());
    }
    // Both lines at the top hold before the first frame: the two listed frames, then the default.
    EXPECT_EQ(deltas, (std::vector<double>{0.01, 0.02, 0.05, 0.05}));
}

// A run with uneven frames, a slider dragged, a key held, the wheel, typed text and a pause (whose
// frames no game time tells apart) is recorded, then replayed on a fresh screen: every frame sees
// the same time, the same held control, the same slider value and the same scroll position.
TEST_F(ScriptedScreen, ARecordingReplaysTheRunFrameByFrame) {
    TempDir dir;
    const std::string file = dir.file("recording.txt");
    // Compared with exact equality, floating-point values included, so the replay is given no
    // tolerance.
    struct Seen {
        double time;
        bool held;
        float volume;
        float scrolled;
        int clicks;
        std::string typed;
        bool operator==(const Seen&) const = default;
    };
    // Reads the controls through the fixture's members at each call, so after the second SetUp it
    // sees the new screen.
    auto observe = [&] {
        return Seen{Time::timeAsDouble(), gas->isHeld(), volume->value(), scrolled(), clicks,
                    DebugConsole::Current().commandLine()};
    };
    std::vector<Seen> played;
    UiInput& input = UiInput::Current();
    auto recorder = InputRecorder::Open(file, "a test", nullptr);
    ASSERT_NE(recorder, nullptr);
    const Vector2 handle = volume->ScreenPointForValue(10.0f);
    const Vector2 pause = UiFind::Control("pause")->GetComponent<RectTransform>()->screenRect().center();
    const Vector2 buy = button->GetComponent<RectTransform>()->screenRect().center();
    for (int frame = 1; frame <= 120; ++frame) {
        // Input between frames, as the desktop backend hands it over.
        if (frame == 5) input.KeyDown("W");
        if (frame == 9) input.PointerDown(UiInput::kMouse, handle);
        // 13.3 pixels a frame: 133 in frame 10, 252.7 in frame 19, and the release in frame 20 at
        // 266 ends on the same line.
        if (frame > 9 && frame < 20) input.MouseMove(handle + Vector2(frame * 13.3f, 0.25f));
        if (frame == 20) input.PointerUp(UiInput::kMouse, handle + Vector2(266.0f, 0.25f));
        if (frame == 30) input.KeyUp("W");
        if (frame == 31) input.WheelAt(Vector2(1200.5f, 500.25f), Vector2(0.0f, -1.5f));
        if (frame == 40 || frame == 52) {  // pause, then resume twelve frames later
            input.PointerDown(UiInput::kMouse, pause);
            input.PointerUp(UiInput::kMouse, pause);
        }
        if (frame == 46) {
            input.PointerDown(3, buy);  // a finger taps while paused
            input.PointerUp(3, buy);
        }
        // Typed before the console opens in the next frame, so it must leave no trace in the
        // recording.
        if (frame == 58) input.Text("ignored: the console is closed");
        if (frame == 59) input.KeyDown("`");
        if (frame == 60) input.Text("tp ;\"x\"");
        if (frame == 62) input.KeyDown("`");
        // What the game finds when the frame starts (the replay gives its input at the end of the
        // frame before, which is the same moment for everything that runs in a frame).
        played.push_back(observe());
        // Lengths run from 1/60 s up to 0.0078 s more, as frame % 7 goes from 0 to 6, so a replay
        // at a steady rate would not match.
        const double delta = 1.0 / 60.0 + (frame % 7) * 0.0013;
        recorder->BeginFrame(delta);
        Runtime::Get().Frame(delta);
    }
    // One more look after the last frame makes 121 entries for 120 frames.
    played.push_back(observe());
    ASSERT_TRUE(recorder->Finish());
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(volume->value(), 10.0f);
    EXPECT_EQ(DebugConsole::Current().commandLine(), "tp ;\"x\"");

    // The same screen again, from a clean start.
    TearDown();
    SetUp();
    // SetUp makes new controls but does not reset the counter.
    clicks = 0;
    std::vector<Seen> replayed;
    auto runner = InputScriptRunner::FromFile(file);
    ASSERT_FALSE(runner.failed()) << runner.error();
    runner.Attach();
    // The limit turns a replay that never ends into a failed size check.
    while (!runner.done() && replayed.size() < 500) {
        replayed.push_back(observe());
        // A fallback of 1 s is far from any recorded length, so a frame the script leaves unset
        // would show up at once.
        Runtime::Get().Frame(runner.FrameDelta(1.0));
    }
    replayed.push_back(observe());
    EXPECT_EQ(runner.exitStatus(), 0) << runner.error();
    ASSERT_EQ(replayed.size(), played.size());
    for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(replayed[i], played[i]) << "frame " << i + 1;
    std::ifstream in(file);
    // The extra parentheses keep this from being read as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\nwait-frames "), std::string::npos) << text;  // the paused stretch
    EXPECT_NE(text.find("frame-times "), std::string::npos) << text;
    EXPECT_EQ(text.find("ignored"), std::string::npos) << text;  // text that reached nobody
    EXPECT_NE(text.find("type \"tp ;\\\"x\\\"\""), std::string::npos) << text;
    // Comments in the script's words for the people who read it.
    const std::string slid = "\n# slide volume to " + std::to_string(static_cast<int>(std::round(volume->value())));
    // The notes are comment lines, which the parser skips; the slider's gives its final value
    // rounded to a whole number.
    for (const std::string& note : {slid, std::string("\n# tap pause\n"), std::string("\n# tap purchaseButton\n")})
        EXPECT_NE(text.find(note), std::string::npos) << note << "\n" << text;
}

}  // namespace
