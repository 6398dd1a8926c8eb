/*
 * Computes a goal pose behind the target from yaw, pitch and distance, then places the rig on it
 * or eases towards it each frame. Input changes only the stored angles and distance; the transform
 * moves later, in LateUpdate or Snap. Without a target there is no goal, and the pose is left
 * alone.
 */
#include "platform/vehicle/OrbitCameraRig.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"

Transform* OrbitCameraRig::target() const {
    GameObject* o = target_.get();
    return o ? &o->transform() : nullptr;
}

void OrbitCameraRig::SetTarget(Transform* target) {
    target_ = Ref<GameObject>(target ? &target->gameObject() : nullptr);
    placed_ = false;  // a new target is not flown to
}

void OrbitCameraRig::SetDistance(float d) {
    distance_ = std::clamp(d, minDistance_, maxDistance_);
}
void OrbitCameraRig::SetPitch(float degrees) {
    pitch_ = std::clamp(degrees, minPitch_, maxPitch_);
}

void OrbitCameraRig::SetPitchLimits(float minDegrees, float maxDegrees) {
    minPitch_ = std::min(minDegrees, maxDegrees);
    maxPitch_ = std::max(minDegrees, maxDegrees);
    // Clamps the current pitch again, so narrowing the limits takes effect at once.
    SetPitch(pitch_);
}

void OrbitCameraRig::SetDistanceLimits(float minDistance, float maxDistance) {
    minDistance_ = std::max(0.0f, std::min(minDistance, maxDistance));
    maxDistance_ = std::max(minDistance, maxDistance);
    SetDistance(distance_);
}

void OrbitCameraRig::Drag(const Vector2& pixels) {
    // Wraps yaw so it cannot grow without bound: at 0.2 degrees per pixel, 100 pixels from 350
    // gives 370, stored as 10. fmod keeps the sign, so -370 becomes -10.
    yaw_ = std::fmod(yaw_ + pixels.x * dragSensitivity_, 360.0f);
    SetPitch(pitch_ + pixels.y * dragSensitivity_);
}

void OrbitCameraRig::Zoom(float delta) {
    SetDistance(distance_ + delta);
}

bool OrbitCameraRig::Goal(Vector3& position, Quaternion& rotation) const {
    const Transform* t = target();
    if (!t) return false;
    float heading = 0.0f;
    if (followHeading_) {
        const Vector3 f = t->forward();
        // A target pointing almost straight up or down has no usable heading, so it stays 0.
        // Otherwise +Z gives 0 degrees and +X gives 90.
        if (f.x * f.x + f.z * f.z > 1e-8f) heading = std::atan2(f.x, f.z) * 57.29578f;
    }
    rotation = math::Euler({pitch_, heading + yaw_, 0.0f});
    const Vector3 pivot = t->position() + targetOffset_;
    // Steps back from the pivot along the view direction, which keeps the pivot in the centre of
    // the view.
    position = pivot - rotation * math::Forward * distance_;
    return true;
}

void OrbitCameraRig::Snap() {
    Vector3 p;
    Quaternion r;
    if (!Goal(p, r)) return;
    transform()->SetPositionAndRotation(p, r);
    placed_ = true;
}

void OrbitCameraRig::LateUpdate() {
    Vector3 p;
    Quaternion r;
    if (!Goal(p, r)) return;
    if (smoothing_ <= 0.0f || !placed_) {
        transform()->SetPositionAndRotation(p, r);
        placed_ = true;
        return;
    }
    // The exponential makes easing independent of frame rate: with smoothing 5, one 0.1 s frame
    // covers about 39% of the gap, and two 0.05 s frames cover the same.
    const float k = 1.0f - std::exp(-smoothing_ * Time::unscaledDeltaTime());
    Transform* self = transform();
    self->SetPositionAndRotation(glm::mix(self->position(), p, k), glm::slerp(self->rotation(), r, k));
}
