/*
 * Holds a capsule's dimensions and axis, and passes each change on through ShapeChanged.
 */
#pragma once
#include "platform/physics/Collider.h"

// A capsule along one local axis; height counts the caps.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }
    float height() const { return height_; }
    void SetHeight(float h) {
        height_ = h;
        ShapeChanged();
    }
    int direction() const { return direction_; }
    void SetDirection(int axis) {
        direction_ = axis;
        ShapeChanged();
    }
    ColliderShape Describe() const override;

private:
    float radius_ = 0.5f;
    // With the default radius of 0.5, the straight part between the caps is 2.0 - 2 * 0.5 = 1.0
    // long.
    float height_ = 2.0f;
    int direction_ = 1;
};
