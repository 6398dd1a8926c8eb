/*
 * Checks which text a SliderDisplay puts on its label, both at the start and after its slider
 * moves. Make builds the scene and leaves the label and slider in the fixture, so a test moves the
 * slider and then reads the label. The value either picks an entry from a list of step texts or is
 * put into a format string.
 */
#include <gtest/gtest.h>

#include "core/ui/SliderDisplay.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "support/TestRuntime.h"

namespace {

class SliderDisplayTest : public RuntimeTest {
protected:
    SliderDisplay* Make(float value, std::vector<std::string> steps, std::string format = "{0}") {
        GameObject* canvas = UiFactory::Canvas("Canvas");
        // The scope stays open until Make returns, so it spans both AddComponent and the field
        // assignments after it.
        Lifecycle::Scope scope;
        label = UiFactory::Label(canvas, "valueText", "");
        slider = UiFactory::Slider(canvas, "qualitySlider", 0, 3, false);
        // Set silently and before the display exists, so the first text must come from the display
        // reading the slider itself.
        slider->SetValueWithoutNotify(value);
        auto* display = slider->gameObject()->AddComponent<SliderDisplay>();
        display->_valueText = label;
        display->_valuesPerStep = std::move(steps);
        display->_stringFormat = std::move(format);
        return display;
    }
    Label* label = nullptr;
    Slider* slider = nullptr;
};

TEST_F(SliderDisplayTest, TextsPerStepOrFormat) {
    struct Case {
        float value;
        std::vector<std::string> steps;
        std::string format;
        std::string shown;
    };
    // A filled list wins over the format: 2 shows "High", not "2".
    const std::vector<Case> cases = {
        {2, {"Low", "Medium", "High"}, "{0}", "High"},
        {1.9f, {"Low", "Medium", "High"}, "{0}", "Medium"},  // truncated toward zero
        {2, {}, "{0}", "2"},
        {0.5f, {}, "{0} / {0}", "0.5 / 0.5"},
        {3, {}, "x{0}", "x3"},
        {1, {}, "no value", "no value"},
    };
    for (const auto& c : cases) {
        Make(c.value, c.steps, c.format);
        EXPECT_EQ(label->text(), c.shown) << c.value << " " << c.format;  // right from the start
        Runtime::Get().ResetForTests();
    }
}

TEST_F(SliderDisplayTest, FollowsTheSlider) {
    Make(0, {"Off", "Low", "Medium", "High"});
    EXPECT_EQ(label->text(), "Off");
    slider->SetValue(3);
    EXPECT_EQ(label->text(), "High");
    slider->SetValue(2.4f);
    EXPECT_EQ(label->text(), "Medium");
}

TEST_F(SliderDisplayTest, StepPastTheListKeepsTheLastText) {
    Make(0, {"Low", "High"});
    // Step 3 is outside the two texts. The label keeps "Low" from step 0 and is not clamped to
    // "High".
    slider->SetValue(3);
    EXPECT_EQ(label->text(), "Low");
    EXPECT_TRUE(Logged("No text for slider step 3 of 2"));
}

}  // namespace
