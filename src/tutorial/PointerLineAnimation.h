#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

class RectTransform;

// A tutorial pointer that runs from one interface element to another while it is enabled (a drag
// to show). Both places are read when it is enabled: the anchored positions of the two points
// plus their offsets, used as the marker's own anchored positions, so the marker and the points
// share one parent and one anchoring. A later move of the points leaves the running pass alone.
class PointerLineAnimation : public Component {
public:
    // Authored.
    RectTransform* _startPoint = nullptr;
    Vector2 _startPointOffset{0.0f, 0.0f};
    RectTransform* _endPoint = nullptr;
    Vector2 _endPointOffset{0.0f, 0.0f};
    float _duration = 2.0f;
    bool _return = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RectTransform* _rectTransform = nullptr;
};
