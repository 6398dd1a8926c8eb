/*
 * Stores a sphere's radius and calls ShapeChanged on every SetRadius, even for an equal value.
 */
#pragma once
#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }
    ColliderShape Describe() const override;

private:
    float radius_ = 0.5f;
};
