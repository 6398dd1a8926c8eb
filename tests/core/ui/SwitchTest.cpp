/*
 * Checks an on/off switch that shows one of two images and flips when tapped. The fixture builds
 * the switch with both images and collects the values it reports; tests change the state from code
 * or by a tap, then compare the images with the reports. The last test builds a bare object
 * instead, because its button must be there before the switch.
 */
#include <gtest/gtest.h>

#include "core/ui/Switch.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiInput.h"
#include "support/TestRuntime.h"

namespace {

class SwitchTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        GameObject* canvas = UiFactory::Canvas("Canvas");
        // Open until SetUp returns, so the images and the listener are in place before the scope
        // closes.
        Lifecycle::Scope scope;
        RectTransform* root = UiFactory::Object(canvas, "shadowsSwitch");
        UiFactory::Place(root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 80});
        left = UiFactory::Image(root->gameObject(), "On")->gameObject();
        right = UiFactory::Image(root->gameObject(), "Off")->gameObject();
        left->GetComponent<RectTransform>()->Stretch();
        right->GetComponent<RectTransform>()->Stretch();
        sw = root->gameObject()->AddComponent<Switch>();
        sw->_leftImage = left;
        sw->_rightImage = right;
        sw->_onValueChanged.AddListener([this](bool v) { reports.push_back(v); });
    }
    // Pointer 0 goes down and up at one point, the middle of the 200 by 80 root, which makes a
    // click.
    void Tap() {
        UiInput::Current().PointerDown(0, {100, 40});
        UiInput::Current().PointerUp(0, {100, 40});
    }
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    Switch* sw = nullptr;
    std::vector<bool> reports;
};

TEST_F(SwitchTest, StartsOffWithItsOwnButton) {
    EXPECT_FALSE(left->activeSelf());
    EXPECT_TRUE(right->activeSelf());
    auto* button = sw->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->transition(), Button::Transition::None);
}

TEST_F(SwitchTest, IsOnRedrawsSilentlyAndAClickReports) {
    sw->SetIsOn(true);
    EXPECT_TRUE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    EXPECT_TRUE(reports.empty());
    Tap();
    EXPECT_FALSE(sw->IsOn());
    EXPECT_FALSE(left->activeSelf());
    EXPECT_TRUE(right->activeSelf());
    EXPECT_EQ(reports, (std::vector<bool>{false}));
    Tap();
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));
}

// A second button or a listener added again on enabling would turn one tap into two flips and two
// reports.
TEST_F(SwitchTest, ReenablingAddsNoSecondButton) {
    sw->gameObject()->SetActive(false);
    sw->gameObject()->SetActive(true);
    EXPECT_EQ(sw->gameObject()->GetComponents<Button>().size(), 1u);
    Tap();
    EXPECT_EQ(reports.size(), 1u);  // one click, one report
}

// With a button already present the switch attaches no listener, so whoever set up the button has
// to call OnClick. The direct call here stands for that and takes the switch from off to on.
TEST_F(RuntimeTest, SwitchLeavesAnAuthoredButtonToItsAuthor) {
    GameObject* o = GameObject::Create("switch");
    o->AddComponent<Button>();
    auto* sw = o->AddComponent<Switch>();
    EXPECT_EQ(o->GetComponents<Button>().size(), 1u);
    EXPECT_EQ(o->GetComponent<Button>()->onClick.listenerCount(), 0u);
    sw->OnClick();
    EXPECT_TRUE(sw->IsOn());
}

}  // namespace
