#include "content/ui/TutorialWidgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui/ControlBindings.h"
#include "core/events/GameEvents.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiTestFixture.h"
#include "support/UiLayoutCheck.h"
#include "tutorial/TutorialPopup.h"

namespace {

int advances = 0;
void CountAdvance() {
    ++advances;
}

// 250 characters of tutorial talk, in words of ordinary length.
const std::string kLongText =
    "Welcome to Haulroad! This is your garage. Buy your first truck here, then pick a trailer "
    "for it. With the truck ready, drive to the forest, buy logs, load them onto the trailer and "
    "take them to the sawmill. Every delivery of logs helps to build it up.";

// A screen with a button in each corner and the middle (what a tutorial step may point at).
class TutorialWidgetsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        advances = 0;
        events = GameObject::Create("Events")->AddComponent<GameEvents>();
        events->OnTutorialNext.Subscribe(&CountAdvance);
        canvas = UiFactory::Canvas("Canvas");
        const Vector2 places[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5f, 0.5f}};
        int i = 0;
        for (Vector2 a : places) {
            Button* b = UiFactory::Button(canvas, "b" + std::to_string(i++), "Tap");
            UiFactory::Place(b, a, a, a, {0, 0}, {300, 120});
            b->onClick.AddListener([this] { ++clicks; });
            buttons.push_back(b);
        }
    }
    void TearDown() override {
        events->OnTutorialNext.Unsubscribe(&CountAdvance);
        UiTest::TearDown();
    }
    void TapControl(const std::string& path) {
        GameObject* o = UiFind::Control(path);
        ASSERT_NE(o, nullptr) << path;
        Tap(o->GetComponent<RectTransform>()->screenRect().center());
    }
    static std::string Faults() {
        std::string all;
        for (const std::string& f : UiLayoutCheck::Faults()) all += f + "\n";
        return all;
    }

    GameEvents* events = nullptr;
    GameObject* canvas = nullptr;
    std::vector<Button*> buttons;
    int clicks = 0;
};

// The popup is built closed and named for scripts; "TutorialPopup/Continue" first completes the
// text and then closes and advances once; while it is open nothing under it can be tapped.
TEST_F(TutorialWidgetsTest, ThePopupIsModalAndItsContinueButtonDrivesIt) {
    UiScreen::SetSize(1280, 720);
    TutorialPopup* popup = BuildTutorialPopup(canvas, "Tap <b>Continue</b> to go on.", TutorialPopupPlacement::Top);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_EQ(UiFind::Control("TutorialPopup/Continue"), nullptr);  // closed: not findable
    popup->Open();
    Step();
    ASSERT_TRUE(popup->isAnimationActive());
    Tap(Centre(buttons[4]));  // under the dim layer
    EXPECT_EQ(clicks, 0);
    TapControl("TutorialPopup/Continue");
    EXPECT_FALSE(popup->isAnimationActive());
    EXPECT_EQ(popup->_descriptionText->text(), "Tap <b>Continue</b> to go on.");
    EXPECT_EQ(advances, 0);
    TapControl("TutorialPopup/Continue");
    EXPECT_FALSE(popup->isOpen());
    EXPECT_EQ(advances, 1);
    Tap(Centre(buttons[4]));
    EXPECT_EQ(clicks, 1);
}

// At every screen shape the game runs at, each placement keeps the panel on the screen, leaves
// its button clear, and has room for about 250 characters of text at the label's size.
TEST_F(TutorialWidgetsTest, ThePanelFitsTheScreenAndTheTextFitsThePanel) {
    ASSERT_GE(kLongText.size(), 245u);
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{1280, 720}, Size{800, 600}, Size{1600, 720}, Size{2400, 1080}}) {
        for (auto placement :
             {TutorialPopupPlacement::Top, TutorialPopupPlacement::Centre, TutorialPopupPlacement::Bottom}) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " placement " << static_cast<int>(placement));
            UiScreen::SetSize(s.w, s.h);
            TutorialPopup* popup = BuildTutorialPopup(canvas, kLongText, placement);
            popup->Open();
            popup->Continue();  // the whole text
            Step();
            EXPECT_EQ(Faults(), "");
            Label* label = popup->_descriptionText;
            const UiRect rect = label->GetComponent<RectTransform>()->screenRect();
            TextLayout::Style style;
            style.pixelSize = label->fontSize() * label->GetComponent<RectTransform>()->canvas()->scaleFactor();
            style.wrap = true;
            style.alignment = label->alignment();
            const auto laid = TextLayout::Layout(label->runs(), UiRect(0, 0, rect.width, rect.height), style);
            EXPECT_LE(laid.height, rect.height);
            EXPECT_LE(laid.width, rect.width);
            // Readable at 1280x720: text at least 24 screen pixels high.
            if (s.w == 1280) {
                EXPECT_GE(style.pixelSize, 24.0f);
            }
            GameObject::Destroy(popup->gameObject());
            Step();
        }
    }
}

// A short step's panel is only as tall as its text: it hides less of the screen it talks about,
// and its text still fits.
TEST_F(TutorialWidgetsTest, APanelIsAsTallAsItsText) {
    UiScreen::SetSize(1600, 720);
    auto panelHeight = [this](const std::string& text) {
        TutorialPopup* popup = BuildTutorialPopup(canvas, text, TutorialPopupPlacement::Bottom);
        popup->Open();
        popup->Continue();
        Step();
        EXPECT_EQ(Faults(), "");
        const float h = popup->gameObject()->FindChild("Panel")->GetComponent<RectTransform>()->screenRect().height;
        GameObject::Destroy(popup->gameObject());
        Step();
        return h;
    };
    const float shortPanel = panelHeight("The <b>forest</b> sells logs. Tap it to see what it has in stock.");
    const float longPanel = panelHeight(kLongText);
    EXPECT_LT(shortPanel + 0.06f * 720.0f, longPanel);  // two lines of text fewer
    EXPECT_LT(shortPanel, 0.45f * 720.0f);  // under half the screen's height
}

// A pointer sits with its tip on the control and never takes its tap, whether it hangs from the
// control itself or from the screen over it; it is built inactive and shows only while active.
TEST_F(TutorialWidgetsTest, APointerNeverTakesTheTapMeantForTheControlUnderIt) {
    UiScreen::SetSize(1280, 720);
    Button* target = buttons[4];  // in the middle of the screen
    for (bool onTheControl : {true, false}) {
        for (auto look : {PointerLook::TapHand, PointerLook::ArrowDown, PointerLook::ArrowUp, PointerLook::ArrowLeft,
                          PointerLook::ArrowRight}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(look) << (onTheControl ? " on the control" : " on the screen"));
            clicks = 0;
            GameObject* pointer = BuildTutorialPointer(onTheControl ? target->gameObject() : canvas, look);
            EXPECT_FALSE(pointer->activeSelf());
            pointer->SetActive(true);
            Step();
            auto* rt = pointer->GetComponent<RectTransform>();
            const UiRect r = rt->screenRect();
            const Vector2 tip(r.x + r.width * rt->pivot().x, r.y + r.height * rt->pivot().y);
            const Vector2 centre = Centre(target);
            EXPECT_NEAR(tip.x, centre.x, 2.0f);
            EXPECT_NEAR(tip.y, centre.y, 2.0f);
            // Taps on the pointer's picture over the control, and at the control's centre.
            Tap(centre);
            Tap({std::clamp(r.center().x, centre.x - 100, centre.x + 100),
                 std::clamp(r.center().y, centre.y - 40, centre.y + 40)});
            EXPECT_EQ(clicks, 2);
            EXPECT_EQ(Faults(), "");
            GameObject::Destroy(pointer);
            Step();
        }
    }
}

// The pivot a pointer is placed by is the tip its picture shows: the farthest opaque point of
// the picture in the direction it points (the hand's fingertip, the arrow's point).
TEST_F(TutorialWidgetsTest, APointersPivotIsTheTipItsPictureShows) {
    struct Case {
        PointerLook look;
        Vector2 direction;  // interface space, y up
    };
    const Case cases[] = {{PointerLook::TapHand, {0, 1}},    {PointerLook::ArrowDown, {0, -1}},
                          {PointerLook::ArrowUp, {0, 1}},    {PointerLook::ArrowLeft, {-1, 0}},
                          {PointerLook::ArrowRight, {1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.look));
        GameObject* pointer = BuildTutorialPointer(canvas, c.look);
        const Image* picture = pointer->FindChild("Picture")->GetComponent<Image>();
        const SpriteLibrary::Picture* pic = SpriteLibrary::Current().Find(picture->sprite());
        ASSERT_NE(pic, nullptr);
        // The opaque pixels farthest along the direction, averaged, in 0..1 with y up.
        float best = -1e9f;
        for (int y = 0; y < pic->height; ++y)
            for (int x = 0; x < pic->width; ++x)
                if (pic->rgba[(static_cast<size_t>(y) * pic->width + x) * 4 + 3] > 128)
                    best = std::max(best, glm::dot(Vector2(x, pic->height - 1 - y), c.direction));
        Vector2 sum(0.0f);
        int n = 0;
        for (int y = 0; y < pic->height; ++y)
            for (int x = 0; x < pic->width; ++x) {
                const Vector2 at(x + 0.5f, pic->height - y - 0.5f);
                if (pic->rgba[(static_cast<size_t>(y) * pic->width + x) * 4 + 3] > 128 &&
                    glm::dot(Vector2(x, pic->height - 1 - y), c.direction) >= best - 1.5f) {
                    sum += at;
                    ++n;
                }
            }
        ASSERT_GT(n, 0);
        const Vector2 tip = sum / static_cast<float>(n) / Vector2(pic->width, pic->height);
        const Vector2 pivot = pointer->GetComponent<RectTransform>()->pivot();
        EXPECT_NEAR(tip.x, pivot.x, 0.03f);
        EXPECT_NEAR(tip.y, pivot.y, 0.03f);
        GameObject::Destroy(pointer);
        Step();
    }
}

// The keys press the popup's button while it is open and never the screen's own control bound to
// the same key under it; once it has closed, that control has its key back.
TEST_F(TutorialWidgetsTest, ReturnContinuesThePopupAndThenPlaysAgain) {
    auto* bindings = GameObject::Create("Bindings")->AddComponent<ControlBindings>();
    bindings->SetEnabled(false);
    bindings->keys.push_back({"Return", "b4"});  // the screen's own, bound first
    AddTutorialPopupBindings(bindings);
    bindings->SetEnabled(true);
    TutorialPopup* popup = BuildTutorialPopup(canvas, "Press Return.", TutorialPopupPlacement::Bottom);
    popup->Open();
    auto press = [this](const char* key) {
        input().KeyDown(key);
        input().KeyUp(key);
        Step();
    };
    press("Return");
    EXPECT_EQ(popup->_descriptionText->text(), "Press Return.");  // completed, still open
    EXPECT_TRUE(popup->isOpen());
    press("Space");
    EXPECT_FALSE(popup->isOpen());
    EXPECT_EQ(advances, 1);
    EXPECT_EQ(clicks, 0);
    press("Return");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(advances, 1);
    popup->Open();
    Step();
    input().GamepadButtonDown("a");
    input().GamepadButtonUp("a");
    EXPECT_FALSE(popup->isAnimationActive());
}

}  // namespace
