/*
 * Checks that a pointer component keeps its rectangle centred on a button found by name, and that
 * its marker child is shown only while that button is active and on screen. The fixture builds the
 * button and the pointer on separate canvases, so the test compares their centres in screen space,
 * stepping a frame after each change to the button.
 */
#include "tutorial/PointerFollow.h"

#include <gtest/gtest.h>

#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiScreen.h"
#include "support/TestRuntime.h"

namespace {

class PointerFollowTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        UiScreen::ResetForTests();
        GameObject* screen = UiFactory::Canvas("Screen", 0);
        button = UiFactory::Button(screen, "target", "Go");
        UiFactory::Place(button, {0, 0}, {0, 0}, {300, 200}, {200, 100});
        GameObject* layer = UiFactory::Canvas("Layer", 50);
        RectTransform* group = UiFactory::Object(layer, "TutorialPointer");
        follow = group->gameObject()->AddComponent<PointerFollow>();
        follow->_target = "target";
        marker = UiFactory::Object(group->gameObject(), "Marker")->gameObject();
        // The component was added to an active object before its target was set, so switching the
        // object off and on makes it become active again with the target and marker in place.
        group->gameObject()->SetActive(false);
        follow->gameObject()->SetActive(true);
    }
    Vector2 PointerCentre() const { return follow->GetComponent<RectTransform>()->screenRect().center(); }
    Vector2 TargetCentre() const { return button->GetComponent<RectTransform>()->screenRect().center(); }

    Button* button = nullptr;
    PointerFollow* follow = nullptr;
    GameObject* marker = nullptr;
};

// The pointer stands on its control as soon as it is shown, follows it when it moves (a scroll, a
// layout change), and hides its marker while the control is gone or off the screen.
TEST_F(PointerFollowTest, ThePointerStaysOnItsControlAndHidesWithoutIt) {
    // No frame has been stepped since activation, so these two checks require the pointer to be
    // placed during activation itself.
    EXPECT_TRUE(follow->following());
    EXPECT_LT(glm::length(PointerCentre() - TargetCentre()), 0.5f);
    button->GetComponent<RectTransform>()->SetAnchoredPosition({900, 600});
    Step();
    EXPECT_LT(glm::length(PointerCentre() - TargetCentre()), 0.5f);
    EXPECT_TRUE(marker->activeSelf());
    // The button is 100 high, so at y = -600 it lies wholly below the screen's bottom edge, though
    // it is still active.
    button->GetComponent<RectTransform>()->SetAnchoredPosition({900, -600});
    Step();
    EXPECT_FALSE(marker->activeSelf());
    // The marker can come back because only this child was hidden; the object carrying the
    // component stayed active.
    button->GetComponent<RectTransform>()->SetAnchoredPosition({900, 600});
    Step();
    EXPECT_TRUE(marker->activeSelf());
    button->gameObject()->SetActive(false);
    Step();
    EXPECT_FALSE(follow->following());
    EXPECT_FALSE(marker->activeSelf());
}

}  // namespace
