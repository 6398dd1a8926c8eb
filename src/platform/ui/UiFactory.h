#pragma once
#include <string>

#include "platform/runtime/Math.h"
#include "platform/ui/Color.h"

class Button;
class Canvas;
class Component;
class GameObject;
class HoldButton;
class Image;
class Label;
class RectTransform;
class ScrollView;
class Slider;

// Shorthands for scene builders. Each makes an object with a RectTransform (and the named
// control) under `parent`; the caller places it with the RectTransform setters or Place().
//
//   GameObject* root = UiFactory::Canvas("GarageCanvas", /*sortOrder=*/0);
//   Button* buy = UiFactory::Button(root, "purchaseButton", "Buy <sprite=0>");
//   UiFactory::Place(buy, {1, 0}, {1, 0}, {-40, 40}, {320, 120});   // lower-right corner
//   buy->onClick.AddListener(garageUi, [garageUi] { garageUi->Purchase(); });
//   Label* coins = UiFactory::Label(root, "coinsText", "0 <sprite=0>");
class UiFactory {
public:
    // A root object with a Canvas and a RectTransform covering the canvas.
    static GameObject* Canvas(const std::string& name, int sortOrder = 0,
                              Vector2 reference = Vector2(1920, 1080), float matchWidthOrHeight = 0.5f);
    // A plain interface object (a group, a panel without a picture).
    static RectTransform* Object(GameObject* parent, const std::string& name);
    static ::Image* Image(GameObject* parent, const std::string& name, const std::string& sprite = {},
                          Color color = Color::White());
    // A label that takes no hits, stretched over its parent unless placed.
    static ::Label* Label(GameObject* parent, const std::string& name, const std::string& text,
                          float fontSize = 36.0f);
    // An Image (the tap area) with a Button, and a child label "Text" when `text` is not empty.
    static ::Button* Button(GameObject* parent, const std::string& name, const std::string& text = {},
                            const std::string& sprite = {});
    static ::HoldButton* HoldButton(GameObject* parent, const std::string& name,
                                    const std::string& sprite = {});
    // A background image with a Slider, a "Fill" image and a "Handle" image kept in step.
    static ::Slider* Slider(GameObject* parent, const std::string& name, float min, float max,
                            bool wholeNumbers);
    // A masked viewport (the scroll view's own object) with a "Content" child anchored to its top
    // edge (vertical) or left edge (horizontal) and stretched across it; size the content with
    // its sizeDelta.
    static ::ScrollView* ScrollView(GameObject* parent, const std::string& name, bool vertical = true);

    // anchors, pivot at the anchor's point, anchored position and size in one call.
    static void Place(Component* c, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size);
    static void Place(Component* c, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                      Vector2 size);
};
