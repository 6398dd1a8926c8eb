/*
 * Checks the colours that ButtonTint works out for a button's image and caption as the button
 * changes state. One test walks three base colours through idle, locked, locked with no
 * transition, and pressed. At each step it asks for the colours afresh and compares them with the
 * base colour or the caption's own.
 */
#include "platform/ui/ButtonTint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestFixture.h"

namespace {

class ButtonTintTest : public UiTest {};

// Spread between the strongest and weakest channel; a pure grey gives 0, while (46, 160, 67) gives
// 114 / 255, about 0.45.
float Saturation(Color c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

// A locked button of any colour turns a flat grey with a faded caption; an unlocked one keeps
// its colours, darker only while pressed. Buttons without the tint transition are left alone.
TEST_F(ButtonTintTest, ALockedButtonLooksGreyAndItsCaptionFades) {
    GameObject* canvas = UiFactory::Canvas("Canvas");
    for (Color base : {Color::Rgba32(46, 160, 67), Color::Rgba32(230, 70, 50), Color::Rgba32(22, 27, 34, 215)}) {
        Button* b = UiFactory::Button(canvas, "b", "Buy");
        Image* image = b->GetComponent<Image>();
        image->SetColor(base);
        Label* caption = b->gameObject()->GetComponentInChildren<Label>(true);
        ASSERT_NE(caption, nullptr);

        EXPECT_EQ(ButtonTint::ImageColor(*image), base);
        EXPECT_EQ(ButtonTint::LabelColor(*caption), caption->color());

        b->SetInteractable(false);
        const Color locked = ButtonTint::ImageColor(*image);
        EXPECT_LT(Saturation(locked), 0.01f);
        EXPECT_LT(locked.a, base.a);
        const Color lockedText = ButtonTint::LabelColor(*caption);
        EXPECT_LT(lockedText.r, caption->color().r);
        EXPECT_LT(lockedText.a, caption->color().a);

        // The button is still locked here, so only the missing transition can bring the plain
        // colours back.
        b->SetTransition(Button::Transition::None);
        EXPECT_EQ(ButtonTint::ImageColor(*image), base);
        EXPECT_EQ(ButtonTint::LabelColor(*caption), caption->color());
        b->SetTransition(Button::Transition::ColorTint);

        b->SetInteractable(true);
        input().PointerDown(0, Centre(b));
        const Color pressed = ButtonTint::ImageColor(*image);
        EXPECT_LT(pressed.g, base.g);
        EXPECT_FLOAT_EQ(pressed.a, base.a);
        input().PointerUp(0, Centre(b));
        GameObject::Destroy(b->gameObject());
        Step();
    }
}

}  // namespace
