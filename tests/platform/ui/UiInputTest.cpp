/*
 * Checks how pointers, keys and gamepad buttons find a control and when that counts as a click. A
 * press is resolved against what lies on top at that point, remembered for its pointer, and
 * becomes a click only if it is released over the same control while that control can still act.
 * Keys and gamepad buttons bound to a control name obey the same rules. Name lookup, the draw
 * list, image fill and canvas stacking are covered too, since they depend on the same hierarchy
 * and order.
 */
#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiTree.h"

namespace {

class UiInputTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = UiFactory::Canvas("Canvas");
        button = UiFactory::Button(root, "purchaseButton", "Buy");
        // Covers x 100..300 and y 100..200 on the canvas, the rectangle that the tap positions in
        // these tests are chosen around.
        UiFactory::Place(button, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
        button->onClick.AddListener([this] { ++clicks; });
    }
    GameObject* root = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiInputTest, TapInsideClicksOnceAndOutsideDoesNothing) {
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    Tap({99, 150});   // just left of the button
    Tap({300, 150});  // x = 300 is the far edge: outside (half-open)
    EXPECT_EQ(clicks, 1);
}

// A click needs both halves on the same control, so each half is tried alone. The point (800, 800)
// is empty canvas.
TEST_F(UiInputTest, DownOnOneControlAndUpElsewhereIsNoTap) {
    input().PointerDown(0, {150, 150});
    input().PointerUp(0, {800, 800});
    EXPECT_EQ(clicks, 0);
    // Down outside and up on the button is no tap either.
    input().PointerDown(0, {800, 800});
    input().PointerUp(0, {150, 150});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiInputTest, NotInteractableInactiveOrDisabledButtonsDoNotClick) {
    button->SetInteractable(false);
    Tap({150, 150});
    // Each block is lifted before the next is applied, so each failed tap has a single cause. The
    // last tap shows that the button recovers once nothing blocks it.
    button->SetInteractable(true);
    button->SetEnabled(false);
    Tap({150, 150});
    button->SetEnabled(true);
    button->gameObject()->SetActive(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    button->gameObject()->SetActive(true);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, ButtonMadeNotInteractableWhilePressedDoesNotClick) {
    input().PointerDown(0, {150, 150});
    // The press was accepted, so this shows that the state is tested again at release and not just
    // when the finger goes down.
    button->SetInteractable(false);
    input().PointerUp(0, {150, 150});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiInputTest, PopupPanelBlocksWhatIsUnderIt) {
    // An open popup: a full-screen panel image with its own button.
    Image* panel = UiFactory::Image(root, "MapSourcePopup", {}, Color(0, 0, 0, 0.5f));
    panel->GetComponent<RectTransform>()->Stretch();
    Button* close = UiFactory::Button(panel->gameObject(), "closeButton");
    // Anchor and pivot are both the bottom right corner, so the button sits 20 in from the right
    // and bottom edges of the panel.
    UiFactory::Place(close, {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {80, 80});
    int closed = 0;
    close->onClick.AddListener([&] { ++closed; });

    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(UiInput::Resolve({150, 150}).hit, panel);
    // The hit and the control to press are separate results. The panel takes the hit but has
    // nothing to press, so the tap is used up there and does not fall through to the button below.
    EXPECT_EQ(UiInput::Resolve({150, 150}).press, nullptr);
    Tap(Centre(close));
    EXPECT_EQ(closed, 1);

    panel->gameObject()->SetActive(false);  // closing the popup uncovers the button
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, PanelThatIsNotARaycastTargetLetsTapsThrough) {
    Image* overlay = UiFactory::Image(root, "Overlay");
    overlay->GetComponent<RectTransform>()->Stretch();
    // The panel is stretched like the popup above; this flag alone makes the difference between
    // blocking a tap and letting it through.
    overlay->SetRaycastTarget(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
    Button* later = UiFactory::Button(root, "later");
    // Spans x 150..350, so it shares x 150..300 with the first button.
    UiFactory::Place(later, {0, 0}, {0, 0}, {0, 0}, {150, 100}, {200, 100});
    int laterClicks = 0;
    later->onClick.AddListener([&] { ++laterClicks; });
    Tap({200, 150});  // where both overlap
    EXPECT_EQ(laterClicks, 1);
    EXPECT_EQ(clicks, 0);

    // A canvas with a higher sort order covers both, even though it was made... first or last.
    GameObject* top = UiFactory::Canvas("Overlay", 10);
    Button* overlayButton = UiFactory::Button(top, "overlayButton");
    UiFactory::Place(overlayButton, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
    int overlayClicks = 0;
    overlayButton->onClick.AddListener([&] { ++overlayClicks; });
    // Raises the first canvas above the overlay's 10, so its later button wins again. Going back
    // to 0 below hands the same point to the overlay, which shows that the order is looked up
    // afresh after a change.
    root->GetComponent<Canvas>()->SetSortOrder(20);
    Tap({200, 150});
    EXPECT_EQ(laterClicks, 2);
    root->GetComponent<Canvas>()->SetSortOrder(0);
    Tap({200, 150});
    EXPECT_EQ(overlayClicks, 1);
}

TEST_F(UiInputTest, LabelOnAButtonPassesTheTapToTheButton) {
    // The factory made this child label from the "Buy" text given in SetUp.
    Label* label = button->gameObject()->GetComponentInChildren<Label>();
    ASSERT_NE(label, nullptr);
    label->SetRaycastTarget(true);  // even as a raycast target the click bubbles up to the button
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, TwoFingersTapIndependently) {
    Button* other = UiFactory::Button(root, "other");
    UiFactory::Place(other, {0, 0}, {0, 0}, {0, 0}, {500, 100}, {200, 100});
    int otherClicks = 0;
    other->onClick.AddListener([&] { ++otherClicks; });
    input().PointerDown(1, {150, 150});
    input().PointerDown(2, {550, 150});
    EXPECT_EQ(input().touchCount(), 2);
    // Lifted in the reverse order of the presses, so a press must be stored per pointer id and not
    // as one current press.
    input().PointerUp(2, {550, 150});
    input().PointerUp(1, {150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(UiInputTest, CancelledTouchDoesNotClick) {
    input().PointerDown(3, {150, 150});
    input().PointerCancel(3);
    // The cancel has already dropped the press, so this late release has nothing to complete.
    input().PointerUp(3, {150, 150});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiInputTest, ButtonDestroyedWhilePressedIsForgotten) {
    input().PointerDown(0, {150, 150});
    GameObject::Destroy(button->gameObject());
    // The step lets the destruction take effect before the finger lifts, so the release meets a
    // press whose button is gone. The counter lives in the fixture and can still be read.
    Step();
    input().PointerUp(0, {150, 150});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiInputTest, PositionsScaleWithTheScreen) {
    UiScreen::SetSize(960, 540);  // the button now covers screen pixels 50..150 x 50..100
    // At half scale this is (280, 180) on the canvas, inside the button.
    Tap({140, 90});
    EXPECT_EQ(clicks, 1);
    // Here x stands for 320 on the canvas, past the button's far edge at 300.
    Tap({160, 90});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, KeyBoundToAControlPressesItLikeATap) {
    input().BindKey("Right", "purchaseButton");
    input().BindGamepadButton("dpright", "purchaseButton");
    input().KeyDown("Right");
    EXPECT_EQ(clicks, 0);      // pressed; the click comes on release, as with a finger
    input().KeyDown("Right");  // repeats while held change nothing
    input().KeyUp("Right");
    EXPECT_EQ(clicks, 1);
    input().GamepadButtonDown("dpright");
    input().GamepadButtonUp("dpright");
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(input().IsKeyHeld("Right"));

    input().KeyDown("Left");  // unbound: only its held state
    EXPECT_TRUE(input().IsKeyHeld("Left"));
    input().KeyUp("Left");
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiInputTest, UnbindingTakesBackOneBindingOfThatControl) {
    // Presses both inputs once, so the click total shows how many of the two are still bound.
    const auto press = [this] {
        input().KeyDown("Return");
        input().KeyUp("Return");
        input().GamepadButtonDown("a");
        input().GamepadButtonUp("a");
    };
    input().BindKey("Return", "purchaseButton");
    input().BindKey("Return", "purchaseButton");  // a scene that bound its keys twice
    input().BindGamepadButton("a", "purchaseButton");
    // Takes away one of the two equal bindings; the other must survive for the key to count once
    // in the press below.
    input().UnbindKey("Return", "purchaseButton");
    input().UnbindKey("Return", "playButton");  // never bound: nothing happens
    press();
    EXPECT_EQ(clicks, 2);  // the key once, the gamepad button once
    input().UnbindKey("Return", "purchaseButton");
    input().UnbindGamepadButton("a", "purchaseButton");
    // Both bindings are gone by now, so the total stays at the 2 from the first round.
    press();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiInputTest, KeyBoundToACoveredOrLockedControlDoesNothing) {
    input().BindKey("Return", "purchaseButton");
    Image* panel = UiFactory::Image(root, "GamePausePopup");
    // The stretched panel covers the button. A bound key must not reach a control that a finger
    // could not, so a pause popup also blocks the keys of the controls beneath it.
    panel->GetComponent<RectTransform>()->Stretch();
    input().KeyDown("Return");
    input().KeyUp("Return");
    EXPECT_EQ(clicks, 0);
    // Removes the cover and locks the button instead, to test the second obstacle by itself.
    panel->gameObject()->SetActive(false);
    button->SetInteractable(false);
    input().KeyDown("Return");
    input().KeyUp("Return");
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    input().KeyDown("Return");
    input().KeyUp("Return");
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, FindByNameOrPathAmongActiveObjects) {
    GameObject* popupA = UiFactory::Object(root, "MapTeleportPopup")->gameObject();
    GameObject* panelA = UiFactory::Object(popupA, "Panel")->gameObject();
    Button* driveA = UiFactory::Button(panelA, "Drive");
    GameObject* popupB = UiFactory::Object(root, "MapSourcePopup")->gameObject();
    Button* driveB = UiFactory::Button(popupB, "Drive");

    EXPECT_EQ(UiFind::AllActive("Drive").size(), 2u);
    // A path may leave out levels: Panel lies between the two names and is skipped. The names that
    // are given must still appear from ancestor to descendant.
    EXPECT_EQ(UiFind::Control("MapTeleportPopup/Drive"), driveA->gameObject());
    EXPECT_EQ(UiFind::Control("MapSourcePopup/Drive"), driveB->gameObject());
    EXPECT_EQ(UiFind::Control("MapTeleportPopup/Panel/Drive"), driveA->gameObject());
    EXPECT_EQ(UiFind::Control("Panel/MapTeleportPopup/Drive"), nullptr);  // order matters
    // Hiding the popup takes its Drive button out of the search as well, so the bare name below
    // has one match left instead of two.
    popupA->SetActive(false);
    EXPECT_EQ(UiFind::Control("MapTeleportPopup/Drive"), nullptr);
    size_t matches = 0;
    EXPECT_EQ(UiFind::Control("Drive", &matches), driveB->gameObject());
    EXPECT_EQ(matches, 1u);
}

TEST_F(UiInputTest, RepeatedNamePrefersTheControlATapCanReach) {
    // Two popups each with a "Close" button; the first is covered by the second's panel.
    Button* first = UiFactory::Button(root, "Close");
    UiFactory::Place(first, {0, 0}, {0, 0}, {0, 0}, {600, 600}, {100, 100});
    Image* panel = UiFactory::Image(root, "MapTeleportPopup");
    panel->GetComponent<RectTransform>()->Stretch();
    Button* second = UiFactory::Button(panel->gameObject(), "Close");
    UiFactory::Place(second, {0, 0}, {0, 0}, {0, 0}, {900, 600}, {100, 100});
    size_t matches = 0;
    // The first button comes earlier in the hierarchy but lies under the stretched panel, so the
    // reachable second one is chosen. The match count still includes both, so it says how
    // ambiguous a name is, not how many controls can be tapped.
    EXPECT_EQ(UiFind::Control("Close", &matches), second->gameObject());
    EXPECT_EQ(matches, 2u);
    // This also hides the second button, a child of the panel, and uncovers the first.
    panel->gameObject()->SetActive(false);
    EXPECT_EQ(UiFind::Control("Close"), first->gameObject());
}

TEST_F(UiInputTest, PressedStateFollowsEachPointer) {
    input().PointerDown(1, {150, 150});
    input().PointerDown(2, {160, 160});
    // Lifting one finger away from the button ends only that finger's press.
    input().PointerUp(1, {800, 800});
    EXPECT_TRUE(button->isPressed());  // the second finger is still on it
    input().PointerUp(2, {800, 800});
    EXPECT_FALSE(button->isPressed());
}

TEST_F(UiInputTest, DrawListIsBackToFrontWithScreenRectangles) {
    UiScreen::SetSize(960, 540);
    Image* top = UiFactory::Image(root, "Top", "coin");
    UiFactory::Place(top, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
    const auto items = UiTree::DrawList();
    // The canvas adds no item of its own. A parent comes before its children and earlier siblings
    // before later ones, which is the order to paint in.
    ASSERT_EQ(items.size(), 3u);  // button image, its label, then the later image
    EXPECT_EQ(items[0].image, button->GetComponent<Image>());
    EXPECT_NE(items[1].label, nullptr);
    EXPECT_EQ(items[1].label->text(), "Buy");
    EXPECT_EQ(items[2].image, top);
    // Position and size are both halved: (10, 10) and 20 by 20 become (5, 5) and 10 by 10.
    EXPECT_EQ(items[2].element.screenRect, UiRect(5, 5, 10, 10));
    EXPECT_FLOAT_EQ(items[2].element.scale, 0.5f);
}

TEST_F(UiInputTest, ImageFillIsClampedAndCutsTheRectangle) {
    Image* bar = UiFactory::Image(root, "bar");
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    bar->SetFillAmount(-1.0f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    bar->SetFillAmount(0.25f);
    float u0 = 0, u1 = 0;
    // A quarter of 400 is 100, kept at the left. The texture range is cut to match, ending at
    // 0.25, so the picture is cropped and not squeezed.
    EXPECT_EQ(bar->FilledRect(UiRect(0, 0, 400, 20), &u0, &u1), UiRect(0, 0, 100, 20));
    EXPECT_FLOAT_EQ(u1, 0.25f);
    bar->SetFillOrigin(Image::FillOrigin::Right);
    // From the right the same quarter starts at 400 - 100 = 300, and the texture range starts at
    // 0.75.
    EXPECT_EQ(bar->FilledRect(UiRect(0, 0, 400, 20), &u0, &u1), UiRect(300, 0, 100, 20));
    EXPECT_FLOAT_EQ(u0, 0.75f);
}

}  // namespace

// Canvases of equal sort order stack in hierarchy order however often they were switched off
// and on; nested and inactive canvases are not roots of their own.
TEST_F(UiInputTest, RootCanvasesStackInHierarchyOrderNotInTheOrderTheyWereEnabled) {
    GameObject* second = UiFactory::Canvas("Second");
    GameObject* holder = GameObject::Create("Holder");
    GameObject* third = UiFactory::Canvas("Third");
    // The holder has no canvas, so Third still counts as a root one level down and takes its place
    // in the order from the holder's position.
    third->SetParent(holder, false);
    GameObject* nested = UiFactory::Canvas("Nested");
    nested->SetParent(second, false);
    GameObject* hidden = UiFactory::Canvas("Hidden");
    hidden->SetActive(false);
    // Asks for the list anew on each call, so the same helper shows the order before and after a
    // change.
    auto names = [] {
        std::vector<std::string> out;
        for (Canvas* c : Canvas::RootCanvasesBottomFirst()) out.push_back(c->gameObject()->name());
        return out;
    };
    const std::vector<std::string> expected{"Canvas", "Second", "Third"};
    EXPECT_EQ(names(), expected);

    root->SetActive(false);
    root->SetActive(true);  // enabled last, still first in the hierarchy
    // Switches the component rather than the whole object, the second way a canvas can leave the
    // list and come back.
    second->GetComponent<Canvas>()->SetEnabled(false);
    second->GetComponent<Canvas>()->SetEnabled(true);
    EXPECT_EQ(names(), expected);

    // The topmost of equal canvases takes the tap: the button made last lies under Third.
    Button* under = UiFactory::Button(root, "under");
    // Both buttons get the same rectangle, so only the order of their canvases decides which one
    // is tapped.
    UiFactory::Place(under, {0, 0}, {0, 0}, {0, 0}, {1000, 500}, {100, 100});
    Button* over = UiFactory::Button(third, "over");
    UiFactory::Place(over, {0, 0}, {0, 0}, {0, 0}, {1000, 500}, {100, 100});
    int underClicks = 0, overClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });
    over->onClick.AddListener([&] { ++overClicks; });
    Tap({1050, 550});
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 0);

    hidden->SetActive(true);
    third->SetParent(nullptr, false);  // now a root object after Hidden
    // Under the holder, Third would still come before Hidden. Moving it to the top level puts it
    // after the existing root objects.
    const std::vector<std::string> moved{"Canvas", "Second", "Hidden", "Third"};
    EXPECT_EQ(names(), moved);
}
