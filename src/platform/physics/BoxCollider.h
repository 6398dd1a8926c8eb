/*
 * Holds a box's full extents and reports each new size through ShapeChanged.
 */
#pragma once
#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& s) {
        size_ = s;
        ShapeChanged();
    }
    ColliderShape Describe() const override;

private:
    Vector3 size_{1.0f};
};
