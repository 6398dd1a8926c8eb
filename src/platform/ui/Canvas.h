#pragma once
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/ui/UiRect.h"

// The root of an interface tree, on a root object (which also carries a RectTransform covering
// the whole canvas). The canvas is laid out in reference pixels: the screen is scaled from
// `referenceResolution` by a factor that blends matching the width (0) and matching the height
// (1) logarithmically, so a screen of another aspect ratio gets a canvas that is wider or taller
// than the reference in one direction. Canvases with a higher sort order draw, and are hit, on top.
class Canvas : public Component {
public:
    ~Canvas() override;

    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = glm::clamp(m, 0.0f, 1.0f); }
    int sortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    // Screen pixels per reference pixel for the current UiScreen size.
    float scaleFactor() const;
    // The canvas's own rectangle in reference pixels: origin (0, 0), screen size / scaleFactor.
    UiRect rect() const;
    Vector2 ScreenToCanvas(Vector2 screen) const { return screen / scaleFactor(); }
    Vector2 CanvasToScreen(Vector2 canvas) const { return canvas * scaleFactor(); }

    // Active, enabled canvases on root objects (no canvas above them) of every loaded scene,
    // bottom first: by sort order, ties in scene and hierarchy order.
    static std::vector<Canvas*> RootCanvasesBottomFirst();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Every canvas that is enabled on an active object. The interface is drawn and hit-tested
    // from these every frame: searching the whole scene for them cost half a millisecond a
    // frame in the World, whose scenery is thousands of objects.
    static std::vector<Canvas*> enabled_;

    Vector2 referenceResolution_{1920.0f, 1080.0f};
    float match_ = 0.5f;
    int sortOrder_ = 0;
};
