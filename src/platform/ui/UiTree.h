#pragma once
#include <functional>
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/ui/UiRect.h"

class Canvas;
class GameObject;
class Graphic;
class Image;
class Label;
class RectTransform;

// One interface object met while walking a canvas, with its rectangles already worked out.
struct UiElement {
    GameObject* object = nullptr;
    RectTransform* rectTransform = nullptr;
    Canvas* canvas = nullptr;
    UiRect canvasRect;     // reference pixels
    UiRect screenRect;     // screen pixels
    UiRect screenClip;     // the visible part allowed by RectMasks above it (screen pixels)
    bool clipped = false;  // a RectMask at or above it applies
    float scale = 1.0f;    // the canvas's scale factor: reference pixels (font sizes) to screen pixels
};

// What the renderer draws, back to front. Images and labels reference the live components, so
// read their fields (sprite, colour, fill; runs, font size, alignment) in the same frame.
struct UiDrawItem {
    UiElement element;
    const Image* image = nullptr;  // exactly one of image and label is set
    const Label* label = nullptr;
};

// Walks the interface: root canvases bottom first, inside each depth first with parents before
// their children and earlier siblings before later ones. That is draw order; hits test it in
// reverse, so later siblings, children and higher canvases are on top. Inactive objects and
// everything below them are skipped; objects without a RectTransform are skipped with their
// children. Main thread only.
class UiTree {
public:
    static void Walk(const std::function<void(const UiElement&)>& visit);
    static std::vector<UiDrawItem> DrawList();
    // Raycast targets (enabled Images and Labels with raycastTarget) under a screen point,
    // topmost first, honouring RectMask clipping.
    static std::vector<Graphic*> Raycast(Vector2 screen);
};
