/*
 * Drives sliders, hold buttons and scroll views with simulated pointers, keys and the mouse wheel,
 * then reads back their values, callbacks and layout. The tests place a control at known canvas
 * coordinates, with y growing upwards, so the expected results can be worked out by hand.
 * Listeners record into locals or fixture members, which shows how often a control notified as
 * well as its final state. Scroll tests share a fixture with one tall list and one clickable item.
 */
#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiTree.h"

namespace {

class UiControlsTest : public UiTest {
protected:
    void SetUp() override {
        // The override replaces the base version, so UiTest's set-up runs only because it is
        // called here, before the canvas is made.
        UiTest::SetUp();
        root = UiFactory::Canvas("Canvas");
    }
    GameObject* root = nullptr;
};

TEST_F(UiControlsTest, SliderPressAndDragSetTheValueFromThePointer) {
    // The final true restricts the slider to whole numbers, which is why the positions below land
    // on 3, 2 and 0.
    Slider* slider = UiFactory::Slider(root, "shiftSlider", 0, 3, true);
    UiFactory::Place(slider, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 40});  // x 100..400
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    // (395 - 100) / 300 * 3 = 2.95, which rounds to 3.
    input().PointerDown(0, {395, 120});  // near the right end: 3
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    input().PointerMove(0, {260, 120});  // 160/300*3 = 1.6 -> 2
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    input().PointerMove(0, {262, 120});   // still 2: no notification
    input().PointerMove(0, {-500, 900});  // far off: clamped to 0, the drag keeps the slider
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    input().PointerUp(0, {-500, 900});
    // One press and three moves give three entries, because the move from 260 to 262 left the
    // rounded value at 2.
    EXPECT_EQ(changes, (std::vector<float>{3, 2, 0}));

    // The fill and the handle follow through their anchors.
    slider->SetValueWithoutNotify(1);
    auto* fill = slider->gameObject()->FindChild("Fill")->GetComponent<RectTransform>();
    EXPECT_NEAR(fill->anchorMax().x, 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(UiControlsTest, SliderValueIsCleanedAndNotifiesOnlyOnChange) {
    Slider* slider = UiFactory::Slider(root, "volume", 0, 1, false);
    int notifications = 0;
    slider->onValueChanged.AddListener([&](float) { ++notifications; });
    slider->SetValue(0.25f);
    slider->SetValue(0.25f);
    // Clamped to the maximum of 1. This is the second real change, since repeating 0.25 did not
    // count.
    slider->SetValue(7.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(notifications, 2);
    slider->SetMaxValue(0.5f);  // shrinking the range pulls the value in and notifies
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(notifications, 3);
    // NaN must not be stored, as it would then spread into the anchor positions; it ends as 0,
    // which is also the minimum here.
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(UiControlsTest, VerticalSliderRunsUpwards) {
    Slider* slider = UiFactory::Slider(root, "lever", 0, 10, true);
    slider->SetDirection(Slider::Direction::BottomToTop);
    UiFactory::Place(slider, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {40, 200});  // y 100..300, upwards
    Tap({120, 110});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);  // (110-100)/200*10 = 0.5 -> rounds to 1 (away from zero)
    // (290 - 100) / 200 * 10 = 9.5. This goes to 10 even if halves round to the even number, so
    // the tap above is the one that pins the rounding rule.
    Tap({120, 290});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    auto* fill = slider->gameObject()->FindChild("Fill")->GetComponent<RectTransform>();
    EXPECT_EQ(fill->anchorMin(), Vector2(0, 0));  // fills from the bottom
    EXPECT_EQ(fill->anchorMax(), Vector2(1, 1));
    // The reverse of the pointer mapping: halfway through the range is 100 + 5 / 10 * 200 = 200.
    EXPECT_NEAR(slider->ScreenPointForValue(5).y, 200.0f, 1e-4f);
}

TEST_F(UiControlsTest, NotInteractableSliderIgnoresPointers) {
    Slider* slider = UiFactory::Slider(root, "s", 0, 1, false);
    UiFactory::Place(slider, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 20});
    slider->SetInteractable(false);
    // On a live slider this point would give 0.9, so a value of 0 really means that the tap was
    // ignored.
    Tap({90, 10});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(UiControlsTest, HoldButtonReportsDownThenUp) {
    HoldButton* gas = UiFactory::HoldButton(root, "gasPedal");
    UiFactory::Place(gas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    std::vector<std::string> calls;
    gas->onDown.AddListener([&] { calls.push_back("down"); });
    gas->onUp.AddListener([&] { calls.push_back("up"); });

    input().PointerDown(0, {50, 50});
    // Time passes while the pedal is held, to show that onDown is reported once and does not
    // repeat.
    StepSeconds(0.5);
    EXPECT_TRUE(gas->isHeld());
    EXPECT_EQ(calls, (std::vector<std::string>{"down"}));
    input().PointerMove(0, {500, 500});  // sliding off keeps the pedal down
    EXPECT_TRUE(gas->isHeld());
    input().PointerDown(1, {60, 60});  // a second finger adds nothing
    // The first finger lifts while the second still holds the pedal, so no release may be reported
    // yet.
    input().PointerUp(0, {500, 500});
    EXPECT_EQ(calls, (std::vector<std::string>{"down"}));
    input().PointerUp(1, {60, 60});  // released wherever the last finger lifts
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
}

TEST_F(UiControlsTest, HoldButtonHiddenWhileHeldReleases) {
    HoldButton* brake = UiFactory::HoldButton(root, "brakePedal");
    UiFactory::Place(brake, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    int ups = 0;
    brake->onUp.AddListener([&] { ++ups; });
    input().PointerDown(0, {50, 50});
    // The release is reported during this call, without waiting for a step or for the finger. The
    // later PointerUp finds nothing held and must not report a second one.
    brake->gameObject()->SetActive(false);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(brake->isHeld());
    input().PointerUp(0, {50, 50});
    EXPECT_EQ(ups, 1);
}

// Leaving a scene ends the hold silently, unlike hiding the button, which reports one release. The
// scene builds its own canvas, so the plain UiTest fixture is enough.
TEST_F(UiTest, HoldButtonTornDownWithItsSceneCallsNobody) {
    int ups = 0;
    SceneManager::Register("World", [&](Scene&) {
        GameObject* canvas = UiFactory::Canvas("HUD");
        HoldButton* gas = UiFactory::HoldButton(canvas, "gasPedal");
        gas->onUp.AddListener([&] { ++ups; });
    });
    SceneManager::Register("Map", [](Scene&) {});
    SceneManager::LoadScene("World");
    Step();
    // The pedal is never placed, so this point relies on where the factory puts it by default. The
    // assertion below stops the test if the press missed, since zero releases would then prove
    // nothing.
    input().PointerDown(0, {960, 540});
    ASSERT_TRUE(UiFind::Control("gasPedal")->GetComponent<HoldButton>()->isHeld());
    SceneManager::LoadScene("Map");
    Step();
    EXPECT_EQ(ups, 0);
    input().PointerUp(0, {960, 540});
    EXPECT_EQ(ups, 0);
}

TEST_F(UiControlsTest, KeyHoldsAHoldButtonUntilReleased) {
    HoldButton* gas = UiFactory::HoldButton(root, "gasPedal");
    UiFactory::Place(gas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    input().BindKey("Up", "gasPedal");
    // The binding goes by the control's name, and the key holds the pedal just as a finger would,
    // from key down to key up.
    input().KeyDown("Up");
    EXPECT_TRUE(gas->isHeld());
    EXPECT_EQ(input().touchCount(), 0);  // a key is not a finger
    input().KeyUp("Up");
    EXPECT_FALSE(gas->isHeld());
}

TEST_F(UiControlsTest, KeyWithASliderStepMovesTheSlider) {
    Slider* lever = UiFactory::Slider(root, "shiftSlider", 0, 3, true);
    UiFactory::Place(lever, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 40});
    // With a step given, a key press adds that step to the slider's value instead of pressing at a
    // position.
    input().BindKey("W", "shiftSlider", 1.0f);
    input().BindKey("S", "shiftSlider", -1.0f);
    // Five steps of 1 from 0 stop at the maximum of 3. The surplus is not remembered, so a single
    // step back below gives 2 at once.
    for (int i = 0; i < 5; ++i) {
        input().KeyDown("W");
        input().KeyUp("W");
    }
    EXPECT_FLOAT_EQ(lever->value(), 3.0f);
    input().KeyDown("S");
    input().KeyUp("S");
    EXPECT_FLOAT_EQ(lever->value(), 2.0f);
}

// A list 1000 high in a viewport 300 high, so the scroll offset can run from 0 to 1000 - 300 =
// 700. That offset is read from the content's anchored y, which grows as the list moves up.
// GoogleTest builds a new fixture for each test, so clicks starts at 0.
class ScrollViewTest : public UiControlsTest {
protected:
    void SetUp() override {
        UiControlsTest::SetUp();
        scroll = UiFactory::ScrollView(root, "list");
        UiFactory::Place(scroll, {0, 0}, {0, 0}, {0, 0}, {100, 500}, {400, 300});  // viewport y 500..800
        content = scroll->content();
        content->SetSizeDelta(Vector2(0, 1000));  // content y -200..800 at rest, its top at the view's
        item = UiFactory::Button(content->gameObject(), "item_0");
        UiFactory::Place(item, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});  // y 700..800
        item->onClick.AddListener([this] { ++clicks; });
    }
    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* item = nullptr;
    int clicks = 0;
};

TEST_F(ScrollViewTest, DragScrollsWithinLimits) {
    input().PointerDown(0, {300, 550});
    // The offset follows the finger one to one: 750 - 550 = 200.
    input().PointerMove(0, {300, 750});  // the finger pushes the list up by 200
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200.0f);
    input().PointerMove(0, {300, 5000});  // far up: the content's end meets the viewport's end
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 700.0f);
    input().PointerUp(0, {300, 5000});
    // A new drag starts from the clamped 700, not from where the first finger ended. Moving down
    // by 3750 overshoots the start by far and must stop at 0.
    input().PointerDown(0, {300, 750});
    input().PointerMove(0, {300, -3000});  // far down: back at the start, no gap above
    input().PointerUp(0, {300, -3000});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);  // the horizontal axis never moves
}

TEST_F(ScrollViewTest, WheelScrollsWhereTheMouseIsAndClamps) {
    // Wheel takes no position of its own, so the last mouse position decides which view scrolls.
    input().MouseMove({300, 600});
    input().Wheel({0, -2});  // towards the user: further down the list
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 120.0f);
    // Two units moved the list by 120, so five the other way would be 300, more than the 120
    // available; the offset stops at 0.
    input().Wheel({0, 5});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
    input().MouseMove({900, 900});  // outside the view: nothing scrolls
    // The same wheel movement scrolled by 120 earlier, so staying at 0 shows that it was ignored.
    input().Wheel({0, -2});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewportStaysAtTheStart) {
    // Now 100 - 300 gives a negative limit, which must count as no scroll range rather than pull
    // the content the other way.
    content->SetSizeDelta(Vector2(0, 100));
    scroll->ScrollBy(Vector2(0, 50));
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
    // Sets the position directly, past the limits that ScrollBy keeps, so that Clamp has something
    // to correct.
    content->SetAnchoredPosition(Vector2(0, -80));
    scroll->Clamp();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
}

TEST_F(ScrollViewTest, TapOnAnItemClicksButADragFromItScrolls) {
    Tap({300, 750});
    EXPECT_EQ(clicks, 1);
    input().PointerDown(0, {300, 750});
    input().PointerMove(0, {300, 756});  // below the drag threshold: still a tap
    input().PointerUp(0, {300, 756});
    EXPECT_EQ(clicks, 2);
    input().PointerDown(0, {300, 720});
    // Moving 60 turns the press into a drag, and it stays one even after the finger comes back
    // close to its start.
    input().PointerMove(0, {300, 780});
    input().PointerMove(0, {300, 730});
    input().PointerUp(0, {300, 730});  // back over the item, but it was a drag
    EXPECT_EQ(clicks, 2);
    // The offset is the distance from the press, 730 - 720 = 10. It also shows that the short
    // movement during the earlier tap did not scroll the list.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 10.0f);
}

TEST_F(ScrollViewTest, ContentOutsideTheViewportIsClippedForHits) {
    Button* far = UiFactory::Button(content->gameObject(), "item_9");
    UiFactory::Place(far, {0, 1}, {1, 1}, {0.5f, 1}, {0, -400}, {0, 100});  // y 300..400: below the view
    int farClicks = 0;
    far->onClick.AddListener([&] { ++farClicks; });
    // The point lies inside the button's own rectangle, so only the viewport's clip can stop this
    // tap.
    Tap({300, 350});
    EXPECT_EQ(farClicks, 0);
    scroll->ScrollBy(Vector2(0, 300));  // now at y 600..700
    Tap({300, 650});
    EXPECT_EQ(farClicks, 1);
}

TEST_F(ScrollViewTest, DrawListCarriesTheViewportClip) {
    UiScreen::SetSize(960, 540);
    // Guards against a false pass: if the item were missing from the draw list, the checks inside
    // the loop would never run.
    bool found = false;
    for (const UiDrawItem& d : UiTree::DrawList()) {
        if (d.element.object == item->gameObject() && d.image) {
            found = true;
            EXPECT_TRUE(d.element.clipped);
            // The viewport is at (100, 500) and measures 400 by 300; the halved screen turns that
            // into (50, 250) and 200 by 150.
            EXPECT_EQ(d.element.screenClip, UiRect(50, 250, 200, 150));  // the viewport, halved
        }
        if (d.element.object == scroll->gameObject()) {
            EXPECT_FALSE(d.element.clipped);  // the mask clips what is below it, not itself
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
