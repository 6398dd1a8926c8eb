#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

class Transform;

// Draws a rope as its object's mesh (a unit cylinder along y: 1 m long, 1 m across) stretched
// from a point on one transform to a point on another: every frame, after the physics has posed
// both ends, the object is put midway, turned along the line and scaled to its length and to
// _thickness. The object must not carry a collider, and its parent (if any) must be unscaled.
// Main thread only.
class RopeLine : public Component {
public:
    // Authored: the two ends, each a point in its transform's local space.
    Transform* _from = nullptr;
    Vector3 _fromPoint{0.0f};
    Transform* _to = nullptr;
    Vector3 _toPoint{0.0f};
    float _thickness = 0.05f;

    // Poses the line now (the runtime does it in Start and every LateUpdate).
    void Refresh();
    // The drawn length, metres.
    float Length() const { return length_; }

protected:
    void Start() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

private:
    float length_ = 0.0f;
};
