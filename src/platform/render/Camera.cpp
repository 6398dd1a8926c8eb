/*
 * Derives view and projection matrices from the transform and lens values, and chains both to
 * place world points on screen.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/GameObject.h"

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = gameObject()->transform();
    const Vector3 p = t.position();
    return glm::lookAtLH(p, p + t.forward(), t.up());
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect, near_, far_);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, float width, float height) const {
    const Vector4 view = ViewMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = ProjectionMatrix(width / height) * view;
    // Dividing by a w of zero or less would blow up or mirror the point, so only its depth is
    // returned.
    if (clip.w <= 0.0f) return Vector3(0.0f, 0.0f, view.z);
    const Vector3 ndc = Vector3(clip) / clip.w;
    return Vector3((ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height, view.z);
}

// Null when no camera is enabled.
Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : enabled_)
        if (!best || c->depth_ > best->depth_) best = c;
    return best;
}
