/*
 * Culls bounds against six inward-facing planes taken from the matrix rows; true means no single
 * plane rejects the bounds, so some outside near a frustum corner still pass.
 */
#include "platform/render/Frustum.h"

Frustum::Frustum(const Matrix4& m) {
    const Matrix4 t = glm::transpose(m);  // rows of m
    planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Unit normals turn dot + w into a true distance, which the sphere test compares with the
    // radius.
    for (Vector4& p : planes_) p /= glm::length(Vector3(p));
}

bool Frustum::IntersectsBox(const Vector3& min, const Vector3& max) const {
    for (const Vector4& p : planes_) {
        // The corner furthest along the plane's normal.
        const Vector3 far(p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y, p.z >= 0 ? max.z : min.z);
        if (glm::dot(Vector3(p), far) + p.w < 0.0f) return false;
    }
    return true;
}

bool Frustum::IntersectsSphere(const Vector3& c, float r) const {
    for (const Vector4& p : planes_)
        if (glm::dot(Vector3(p), c) + p.w < -r) return false;
    return true;
}
