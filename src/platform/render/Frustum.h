#pragma once
#include <array>

#include "platform/runtime/Math.h"

// The six planes of a view-projection (OpenGL clip conventions, -w..w on every axis), for
// culling bounds. A plane keeps the points with dot(n, p) + d >= 0.
class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);
    bool IntersectsBox(const Vector3& min, const Vector3& max) const;
    bool IntersectsSphere(const Vector3& centre, float radius) const;

private:
    std::array<Vector4, 6> planes_;
};
