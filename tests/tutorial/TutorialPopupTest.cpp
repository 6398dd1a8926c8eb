#include "tutorial/TutorialPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/GameEvents.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "support/TestRuntime.h"

namespace {

int advances = 0;
void CountAdvance() {
    ++advances;
}

// A popup on its own object with its label, closed, and the game channel listening for the
// tutorial's advance.
class TutorialPopupTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        advances = 0;
        events = GameObject::Create("Events")->AddComponent<GameEvents>();
        events->OnTutorialNext.Subscribe(&CountAdvance);
    }
    void TearDown() override {
        events->OnTutorialNext.Unsubscribe(&CountAdvance);
        RuntimeTest::TearDown();
    }

    TutorialPopup* Make(const std::string& text) {
        GameObject* root = GameObject::Create("TutorialPopup");
        root->AddComponent<RectTransform>();
        root->SetActive(false);
        GameObject* labelObject = GameObject::Create("descriptionText");
        labelObject->SetParent(root);
        label = labelObject->AddComponent<Label>();
        label->SetText(text);
        auto* popup = root->AddComponent<TutorialPopup>();
        popup->_descriptionText = label;
        return popup;
    }

    struct Change {
        double time;
        std::string text;
    };
    // Opens the popup and records each text the label shows and when, stepping 1 ms frames
    // until the typing ends (or `seconds` pass).
    std::vector<Change> TypeOut(TutorialPopup* popup, double seconds = 5.0) {
        std::vector<Change> changes;
        popup->Open();
        changes.push_back({Time::timeAsDouble(), label->text()});
        const double end = Time::timeAsDouble() + seconds;
        while (popup->isAnimationActive() && Time::timeAsDouble() < end) {
            Step(1, 0.001);
            if (label->text() != changes.back().text) changes.push_back({Time::timeAsDouble(), label->text()});
        }
        return changes;
    }

    GameEvents* events = nullptr;
    Label* label = nullptr;
};

// Each visible character is its own step; a tag comes whole with the character after it; the
// full stop and the exclamation mark wait 0.5 s, every other character 0.025 s.
TEST_F(TutorialPopupTest, TypesOneVisibleCharacterPerStepWithTagsWholeAndTheLongWaitAfterStops) {
    TutorialPopup* popup = Make("Hi. <b>Go</b>!");
    const auto changes = TypeOut(popup);
    const std::vector<std::string> texts = {"H",        "Hi",        "Hi.", "Hi. ", "Hi. <b>G",
                                            "Hi. <b>Go", "Hi. <b>Go</b>!"};
    ASSERT_EQ(changes.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(changes[i].text, texts[i]) << i;
    // The wait after each character, up to the next one.
    const std::vector<double> waits = {0.025, 0.025, 0.5, 0.025, 0.025, 0.025};
    for (size_t i = 0; i + 1 < changes.size(); ++i)
        EXPECT_NEAR(changes[i + 1].time - changes[i].time, waits[i], 0.0015) << "after " << texts[i];
    // The walk ends after the wait that follows the last character.
    EXPECT_NEAR(Time::timeAsDouble() - changes.back().time, 0.5, 0.0015);
    EXPECT_FALSE(popup->isAnimationActive());
    EXPECT_EQ(label->text(), "Hi. <b>Go</b>!");
    EXPECT_EQ(advances, 0);
}

// Where the typing stops on its own: an unclosed "<" swallows the rest into the tag buffer.
TEST_F(TutorialPopupTest, TheTypedTextEndsAtAnUnclosedTag) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"Ab<c d", "Ab"},                 // the rest never shows
        {"<color=red>Hi</color>", "<color=red>Hi</color>"},
        {"x > y", "x > y"},               // a lone ">" is written as it stands
        {"<b>", "<b>"},                   // a tag with nothing after it still comes out
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TutorialPopup* popup = Make(c.text);
        TypeOut(popup);
        EXPECT_FALSE(popup->isAnimationActive());
        EXPECT_EQ(label->text(), c.shown);
        popup->gameObject()->SetActive(false);
    }
}

// The first press completes the text and stays; the second closes and advances exactly once.
// Pressed before the typing reaches an unclosed "<", it shows the text as it stands.
TEST_F(TutorialPopupTest, ContinueFirstCompletesThenClosesAndAdvancesOnce) {
    for (const char* text : {"Hello there. Tap the truck!", "Ab<c d"}) {
        SCOPED_TRACE(text);
        advances = 0;
        TutorialPopup* popup = Make(text);
        popup->Open();
        EXPECT_EQ(label->text(), std::string(text).substr(0, 1));
        EXPECT_TRUE(popup->isAnimationActive());
        popup->Continue();
        EXPECT_EQ(label->text(), text);
        EXPECT_FALSE(popup->isAnimationActive());
        EXPECT_TRUE(popup->isOpen());
        EXPECT_EQ(advances, 0);
        StepSeconds(2.0);  // the routine writes nothing more
        EXPECT_EQ(label->text(), text);
        popup->Continue();
        EXPECT_FALSE(popup->isOpen());
        EXPECT_EQ(advances, 1);
        Step(5);
        EXPECT_EQ(advances, 1);
    }
}

TEST_F(TutorialPopupTest, ContinueAfterTheTypingClosesAndAdvancesOnce) {
    TutorialPopup* popup = Make("Ok.");
    TypeOut(popup);
    popup->Continue();
    EXPECT_FALSE(popup->isOpen());
    EXPECT_EQ(advances, 1);
    EXPECT_TRUE(Logged("Handle event OnTutorialNext"));
}

// Reopening types the same text again from the start; a reopen while typing starts over instead
// of running two typists at once.
TEST_F(TutorialPopupTest, ReopeningTypesTheSameTextAgain) {
    TutorialPopup* popup = Make("One. Two.");
    const auto first = TypeOut(popup);
    popup->Continue();
    const auto second = TypeOut(popup);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].text, second[i].text);

    popup->gameObject()->SetActive(false);
    popup->Open();
    StepSeconds(0.3);  // "One." and into the long wait
    popup->Open();
    EXPECT_EQ(label->text(), "O");
    const auto restarted = TypeOut(popup);
    EXPECT_EQ(restarted.size(), first.size());
    EXPECT_EQ(label->text(), "One. Two.");
}

// Game time: a paused game stops the typing; so does a popup hidden from outside, which is then
// no longer typing.
TEST_F(TutorialPopupTest, TypingStandsStillWhilePausedAndEndsWhenHidden) {
    TutorialPopup* popup = Make("Pause here.");
    popup->Open();
    Time::SetTimeScale(0.0f);
    Step(120);
    EXPECT_EQ(label->text(), "P");
    Time::SetTimeScale(1.0f);
    StepSeconds(0.06);
    EXPECT_EQ(label->text(), "Pau");
    popup->gameObject()->SetActive(false);
    EXPECT_FALSE(popup->isAnimationActive());
    StepSeconds(1.0);
    EXPECT_EQ(label->text(), "Pau");
}

}  // namespace
