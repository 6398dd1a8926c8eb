/*
 * Converts between local and world space along the chain of parents. Only local values are stored;
 * the world matrix is cached and stays valid until a change to any transform raises the shared
 * epoch_.
 */
#include "platform/runtime/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/GameObject.h"

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Matrix4 Transform::localToWorldMatrix() const {
    // cachedEpoch_ starts at 0 and epoch_ at 1, so the first call always computes.
    if (cachedEpoch_ == epoch_) return world_;
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    if (const Transform* p = parent()) local = p->localToWorldMatrix() * local;
    world_ = local;
    cachedEpoch_ = epoch_;
    return world_;
}

Vector3 Transform::position() const {
    if (const Transform* p = parent()) return p->TransformPoint(localPosition_);
    return localPosition_;
}

Quaternion Transform::rotation() const {
    if (const Transform* p = parent()) return p->rotation() * localRotation_;
    return localRotation_;
}

// A plain product per axis, which ignores rotation: under an unevenly scaled parent, a rotated
// child's matrix can differ from it.
Vector3 Transform::lossyScale() const {
    if (const Transform* p = parent()) return p->lossyScale() * localScale_;
    return localScale_;
}

// With an unrotated parent at x = 10 and scale 2, world x = 12 is stored as local (12 - 10) / 2 =
// 1.
void Transform::SetPosition(const Vector3& world) {
    if (const Transform* p = parent())
        localPosition_ = p->InverseTransformPoint(world);
    else
        localPosition_ = world;
    Moved();
}

void Transform::SetRotation(const Quaternion& world) {
    if (const Transform* p = parent())
        localRotation_ = glm::normalize(glm::inverse(p->rotation()) * world);
    else
        localRotation_ = glm::normalize(world);
    Moved();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

// Needs an invertible matrix, so no scale of 0 on this object or above it.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(world, 1.0f));
}
