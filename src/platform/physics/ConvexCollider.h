#pragma once
#include <vector>

#include "platform/physics/Collider.h"

// The convex hull of a point cloud (local space, relative to center).
class ConvexCollider : public Collider {
public:
    const std::vector<Vector3>& points() const { return points_; }
    void SetPoints(std::vector<Vector3> points) {
        points_ = std::move(points);
        ShapeChanged();
    }
    ColliderShape Describe() const override;

private:
    std::vector<Vector3> points_;
};
