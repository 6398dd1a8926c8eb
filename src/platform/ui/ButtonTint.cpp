#include "platform/ui/ButtonTint.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

const Button* TintingButton(const GameObject* object) {
    const Button* button = object ? object->GetComponent<Button>() : nullptr;
    return button && button->transition() == Button::Transition::ColorTint ? button : nullptr;
}

// A flat grey of about the colour's brightness, kept in a middle band so it neither vanishes on
// the dark panels nor glows on the light ones.
Color Greyed(Color c, float alpha) {
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const float grey = 0.32f + 0.25f * luma;
    return Color(grey, grey, grey, c.a * alpha);
}

}  // namespace

Color ButtonTint::ImageColor(const Image& image) {
    Color c = image.color();
    const Button* button = TintingButton(image.gameObject());
    if (!button) return c;
    if (!button->IsInteractable()) return Greyed(c, 0.85f);
    if (button->isPressed()) c.r *= 0.78f, c.g *= 0.78f, c.b *= 0.78f;
    return c;
}

Color ButtonTint::LabelColor(const Label& label) {
    const GameObject* object = label.gameObject();
    const Button* button = TintingButton(object);
    if (!button && object->parent()) button = TintingButton(object->parent());
    if (!button || button->IsInteractable()) return label.color();
    Color c = label.color();
    return Color(0.70f, 0.70f, 0.70f, c.a * 0.7f);
}
