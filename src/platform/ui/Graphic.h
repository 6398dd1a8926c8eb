#pragma once
#include "platform/runtime/Component.h"
#include "platform/ui/Color.h"

// Something drawn on a canvas (an Image or a Label). A raycast target takes pointer hits: the hit
// goes to the nearest control at or above it, and a target with no control above it (a popup's
// panel) swallows the hit, so what lies under it cannot be tapped.
class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

private:
    Color color_ = Color::White();
    bool raycastTarget_;
};
