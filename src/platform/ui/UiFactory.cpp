/*
 * Builds ready-made interface objects in code: each builder creates a game object, adds its
 * components, sets the starting state and returns the part the caller goes on with. The builders
 * stack: Image and Label start from Object, while Button, HoldButton, Slider and ScrollView start
 * from Image, whose picture also serves as their touch area. Placement is left to the caller,
 * through Place or the RectTransform setters. Builders share their names with component classes,
 * so the global :: prefix picks the class.
 */
#include "platform/ui/UiFactory.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"

GameObject* UiFactory::Canvas(const std::string& name, int sortOrder, Vector2 reference, float match) {
    GameObject* root = GameObject::Create(name);
    auto* canvas = root->AddComponent<::Canvas>();
    canvas->SetSortOrder(sortOrder);
    canvas->SetReferenceResolution(reference);
    canvas->SetMatchWidthOrHeight(match);
    root->AddComponent<RectTransform>()->Stretch();
    return root;
}

RectTransform* UiFactory::Object(GameObject* parent, const std::string& name) {
    GameObject* o = GameObject::Create(name, parent);
    return o->AddComponent<RectTransform>();
}

Image* UiFactory::Image(GameObject* parent, const std::string& name, const std::string& sprite, Color color) {
    RectTransform* rt = Object(parent, name);
    auto* image = rt->gameObject()->AddComponent<::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    return image;
}

Label* UiFactory::Label(GameObject* parent, const std::string& name, const std::string& text,
                        float fontSize) {
    RectTransform* rt = Object(parent, name);
    rt->Stretch();
    auto* label = rt->gameObject()->AddComponent<::Label>();
    label->SetFontSize(fontSize);
    label->SetText(text);
    return label;
}

Button* UiFactory::Button(GameObject* parent, const std::string& name, const std::string& text,
                          const std::string& sprite) {
    ::Image* image = Image(parent, name, sprite);
    GameObject* o = image->gameObject();
    auto* button = o->AddComponent<::Button>();
    if (!text.empty()) Label(o, "Text", text);
    return button;
}

HoldButton* UiFactory::HoldButton(GameObject* parent, const std::string& name, const std::string& sprite) {
    ::Image* image = Image(parent, name, sprite);
    return image->gameObject()->AddComponent<::HoldButton>();
}

Slider* UiFactory::Slider(GameObject* parent, const std::string& name, float min, float max,
                          bool wholeNumbers) {
    ::Image* background = Image(parent, name, {}, Color::Rgba32(60, 60, 60));
    GameObject* o = background->gameObject();
    auto* slider = o->AddComponent<::Slider>();
    ::Image* fill = Image(o, "Fill", {}, Color::Rgba32(46, 204, 113));
    // The fill and the handle take no hits themselves; presses land on the background, which
    // carries the Slider.
    fill->SetRaycastTarget(false);
    auto* fillRect = fill->GetComponent<RectTransform>();
    fillRect->SetSizeDelta(Vector2(0.0f));
    ::Image* handle = Image(o, "Handle");
    handle->SetRaycastTarget(false);
    auto* handleRect = handle->GetComponent<RectTransform>();
    // 40 wide around a single anchor x, with the full height: this suits the default left-to-right
    // direction, and a vertical slider needs width and height swapped.
    handleRect->SetSizeDelta(Vector2(40.0f, 0.0f));
    // Raising the minimum first can leave it above the old maximum of 1 for a moment; the slider
    // accepts reversed bounds.
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetWholeNumbers(wholeNumbers);
    slider->SetFillRect(fillRect);
    slider->SetHandleRect(handleRect);
    // Setting the range only clamps the initial 0, so a range of -5 to 5 would otherwise start at
    // 0 and not at -5.
    slider->SetValueWithoutNotify(min);
    return slider;
}

ScrollView* UiFactory::ScrollView(GameObject* parent, const std::string& name, bool vertical) {
    ::Image* viewport = Image(parent, name, {}, Color::Clear());
    // The viewport's image is fully transparent but still takes hits, so a drag on an empty
    // stretch between items scrolls too.
    GameObject* o = viewport->gameObject();
    o->AddComponent<RectMask>();
    auto* scroll = o->AddComponent<::ScrollView>();
    RectTransform* content = Object(o, "Content");
    if (vertical) {
        content->SetAnchors(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
        // With the pivot on the anchored edge, a larger height grows the content downwards and its
        // top stays put.
        content->SetPivot(Vector2(0.5f, 1.0f));
        content->SetSizeDelta(Vector2(0.0f, 0.0f));
    } else {
        content->SetAnchors(Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f));
        content->SetPivot(Vector2(0.0f, 0.5f));
        content->SetSizeDelta(Vector2(0.0f, 0.0f));
    }
    content->SetAnchoredPosition(Vector2(0.0f));
    scroll->SetContent(content);
    scroll->SetVertical(vertical);
    scroll->SetHorizontal(!vertical);
    return scroll;
}

void UiFactory::Place(Component* c, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
    // The midpoint makes the pivot match the anchors: (1, 0) twice gives pivot (1, 0), so a
    // position of (-40, 40) sets the lower-right corner 40 in from the parent's corner.
    Place(c, anchorMin, anchorMax, (anchorMin + anchorMax) * 0.5f, position, size);
}

void UiFactory::Place(Component* c, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                      Vector2 size) {
    auto* rt = c->gameObject()->GetComponent<RectTransform>();
    if (!rt) rt = c->gameObject()->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
}
