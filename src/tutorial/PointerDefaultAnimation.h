#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

class RectTransform;

// A tutorial pointer that moves between its rest place and a displaced place while it is
// enabled: back and forth (`_return`), or from the rest place to the displaced one over and over.
// Every enable starts from the rest place; a disable stops it where it is.
class PointerDefaultAnimation : public Component {
public:
    // Authored: the displacement in the marker's anchored coordinates, seconds per pass, and
    // whether each pass runs back the way the previous one came.
    Vector2 _offset{0.0f, 0.0f};
    float _duration = 0.5f;
    bool _return = true;

    Vector2 defaultPosition() const { return _defaultPosition; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RectTransform* _rectTransform = nullptr;
    // The anchored position when the component woke: the rest place.
    Vector2 _defaultPosition{0.0f, 0.0f};
};
