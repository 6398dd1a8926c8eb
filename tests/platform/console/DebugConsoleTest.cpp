/*
 * Exercises the debug console from a command line to its panel on screen. Commands are registered
 * with a name, a description and a typed handler; Execute parses a line and runs the handler,
 * whether a test calls it directly or types the line through UiInput and presses Return. The
 * console is one shared object, so the fixture resets it and registers its commands anew for each
 * test. Its handlers write to place and quality, which show what really ran.
 */
#include <gtest/gtest.h>

#include "platform/console/DebugConsole.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiInput.h"
#include "support/TestRuntime.h"

namespace {

class DebugConsoleTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        DebugConsole::ResetForTests();
        // The parameter of the std::function decides what the command accepts: a string takes one
        // text argument, an int one whole number, and no parameter takes nothing.
        console().AddCommand(
            "tp", "Teleports to destination",
            std::function<void(const std::string&)>([this](const std::string& s) { place = s; }));
        console().AddCommand("quality", "Sets a new graphics quality level",
                             std::function<void(int)>([this](int level) {
                                 // A handler can refuse a well-formed argument itself: after
                                 // Error, Execute reports failure with this message, as for
                                 // "quality 3".
                                 if (level > 2)
                                     console().Error("no such level");
                                 else
                                     quality = level;
                             }));
        // Hides the console from within one of its own commands, so Execute has to cope with the
        // panel going away under it.
        console().AddCommand("close", "Closes console debug window",
                             std::function<void()>([this] { console().Hide(); }));
    }
    void TearDown() override {
        // The handlers capture this fixture, so they must be dropped before it is destroyed.
        DebugConsole::ResetForTests();
        RuntimeTest::TearDown();
    }
    static DebugConsole& console() { return DebugConsole::Current(); }
    // A missing label gives "(none)", so a check fails with readable text and not on a null
    // pointer.
    static std::string Shown(const char* name) {
        GameObject* o = UiFind::Control(name);
        return o ? o->GetComponent<Label>()->visibleText() : "(none)";
    }
    std::string place;
    // No test asks for level -1, so this value means the handler has not stored anything.
    int quality = -1;
};

TEST_F(DebugConsoleTest, RunsEachKindOfHandlerAndRejectsBadArguments) {
    EXPECT_TRUE(console().Execute("tp forest").ok);
    // Spaces around and between the words do not count as arguments.
    EXPECT_TRUE(console().Execute("  quality   2 ").ok);
    EXPECT_EQ(place, "forest");
    EXPECT_EQ(quality, 2);
    const struct {
        const char* line;
        const char* error;
    } bad[] = {{"teleport forest", "unknown command \"teleport\""},
               {"tp", "tp needs one text argument"},
               {"tp a b", "tp needs one text argument"},
               {"quality", "quality needs one whole number"},
               {"quality 1.5", "quality needs a whole number, not \"1.5\""},
               {"quality 2x", "quality needs a whole number, not \"2x\""},
               {"quality 3", "no such level"},
               {"close now", "close takes no argument"}};
    for (const auto& b : bad) {
        const DebugConsole::Result r = console().Execute(b.line);
        EXPECT_FALSE(r.ok) << b.line;
        EXPECT_EQ(r.message, b.error) << b.line;
    }
    // The refused lines above left the values from the two good commands as they were.
    EXPECT_EQ(place, "forest");
    EXPECT_EQ(quality, 2);
    EXPECT_TRUE(console().Execute("   ").ok);  // an empty line does nothing
}

TEST_F(DebugConsoleTest, TheBackquoteOpensItAndTheKeyboardThenTypesInsteadOfDriving) {
    GameObject* canvas = UiFactory::Canvas("Driving");
    HoldButton* gas = UiFactory::HoldButton(canvas, "UseGas");
    UiFactory::Place(gas, {1, 0}, {1, 0}, {1, 0}, {-100, 100}, {150, 150});
    UiInput& input = UiInput::Current();
    input.BindKey("W", "UseGas");
    console().Enable();

    input.KeyDown("W");  // held before the console opens...
    EXPECT_TRUE(gas->isHeld());
    input.KeyDown("`");
    // A printing key arrives both as a key and as text. The backquote that opens the console must
    // not end up in the command line, which the "tp forest" check below would show.
    input.Text("`");
    EXPECT_TRUE(console().isOpen());
    // The release has to get through to the bound button even with the console open, or the gas
    // would stay held.
    input.KeyUp("W");  // ...and let go while it is open
    EXPECT_FALSE(gas->isHeld());

    input.Text("tp ");
    input.KeyDown("W");  // typed, not driven
    input.Text("w");
    EXPECT_FALSE(gas->isHeld());
    EXPECT_FALSE(input.IsKeyHeld("W"));
    input.KeyUp("W");
    // Takes off the "w" typed above, leaving "tp "; the two pieces of text that follow then
    // complete "tp forest".
    input.KeyDown("Backspace");
    input.Text("fore");
    input.Text("st");
    EXPECT_EQ(console().commandLine(), "tp forest");
    // The prompt and the trailing cursor belong to the label only and are not part of commandLine.
    EXPECT_EQ(Shown("commandLine"), "> tp forest_");
    input.KeyDown("Return");
    EXPECT_EQ(place, "forest");
    EXPECT_EQ(console().commandLine(), "");

    input.Text("quality nine");
    input.KeyDown("Return");
    EXPECT_NE(Shown("consoleOutput")
                  .find("> tp forest\n> quality nine\nquality needs a whole number, not \"nine\""),
              std::string::npos)
        << Shown("consoleOutput");
    // The argument shown after each name follows the handler's type: <number> for an int, <text>
    // for a string, nothing for none.
    const std::string list = Shown("consoleCommands");
    for (const char* line :
         {"close - Closes console debug window", "quality <number> - Sets a new graphics quality level",
          "tp <text> - Teleports to destination"})
        EXPECT_NE(list.find(line), std::string::npos) << list;

    // The history, newest first, and back to an empty line.
    input.KeyDown("Up");
    EXPECT_EQ(console().commandLine(), "quality nine");
    input.KeyDown("Up");
    EXPECT_EQ(console().commandLine(), "tp forest");
    // Already at the oldest entry, so a further Up stays there.
    input.KeyDown("Up");
    EXPECT_EQ(console().commandLine(), "tp forest");
    // The first Down goes from "tp forest" to "quality nine", the second past the newest entry to
    // an empty line.
    input.KeyDown("Down");
    input.KeyDown("Down");
    EXPECT_EQ(console().commandLine(), "");

    input.Text("close");
    input.KeyDown("Return");
    EXPECT_FALSE(console().isOpen());
    EXPECT_EQ(UiFind::Control("DebugConsole"), nullptr);
    input.KeyDown("W");  // closed: the keys drive again
    EXPECT_TRUE(gas->isHeld());
    input.KeyUp("W");
}

TEST_F(DebugConsoleTest, ItsPanelTakesTheTapsThatLandOnItAndItsCloseButtonHidesIt) {
    GameObject* canvas = UiFactory::Canvas("Garage");
    HoldButton* top = UiFactory::HoldButton(canvas, "topButton");
    UiFactory::Place(top, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {200, 100});
    console().Show();
    // The button sits at the top centre of the screen, under the console's panel. The same point
    // is tried again once the panel is gone.
    const Vector2 centre = top->GetComponent<RectTransform>()->screenRect().center();
    EXPECT_FALSE(UiInput::Reaches(top, centre));
    GameObject* close = UiFind::Control("Close");
    ASSERT_NE(close, nullptr);
    const Vector2 at = close->GetComponent<RectTransform>()->screenRect().center();
    // A tap is a press and a release with the same pointer id at the same place.
    UiInput::Current().PointerDown(7, at);
    UiInput::Current().PointerUp(7, at);
    EXPECT_FALSE(console().isOpen());
    EXPECT_TRUE(UiInput::Reaches(top, centre));
}

TEST_F(DebugConsoleTest, CommandsRunOtherThanByTypingAreReportedToTheObserver) {
    std::vector<std::string> seen;
    console().SetObserver([&](const std::string& line) { seen.push_back(line); });
    console().Enable();
    console().Execute("tp market");
    UiInput::Current().KeyDown("`");
    UiInput::Current().Text("tp forest");
    UiInput::Current().KeyDown("Return");
    // Only the line run from code is reported; "tp forest", typed and entered with Return, is not.
    EXPECT_EQ(seen, (std::vector<std::string>{"tp market"}));
}

}  // namespace
