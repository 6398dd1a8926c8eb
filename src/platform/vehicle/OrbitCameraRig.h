#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

class Transform;

// A camera rig that orbits a target transform at a distance; the player turns it by dragging.
// It only moves its own Transform, in LateUpdate (after the physics has posed the target); the
// renderer's camera follows whichever rig is active. The target can be replaced at any time and
// may be destroyed (the rig then stays where it is).
//
// yaw (degrees, about the world's up axis) is measured from the target's heading when
// followHeading is on (the view stays behind the truck as it turns), else from world +Z.
// pitch (degrees, positive looks down) is kept within [minPitch, maxPitch]. Times are real time,
// so the rig still turns while the game is paused.
class OrbitCameraRig : public Component {
public:
    Transform* target() const;
    void SetTarget(Transform* target);

    float distance() const { return distance_; }
    void SetDistance(float d);
    float yaw() const { return yaw_; }
    void SetYaw(float degrees) { yaw_ = degrees; }
    float pitch() const { return pitch_; }
    void SetPitch(float degrees);
    void SetPitchLimits(float minDegrees, float maxDegrees);
    void SetDistanceLimits(float minDistance, float maxDistance);
    // Point looked at, relative to the target's position, in world axes (e.g. the cab's height).
    Vector3 targetOffset() const { return targetOffset_; }
    void SetTargetOffset(const Vector3& offset) { targetOffset_ = offset; }
    bool followHeading() const { return followHeading_; }
    void SetFollowHeading(bool follow) { followHeading_ = follow; }
    // Degrees turned per pixel dragged.
    float dragSensitivity() const { return dragSensitivity_; }
    void SetDragSensitivity(float degreesPerPixel) { dragSensitivity_ = degreesPerPixel; }
    // How fast the rig catches up with its goal pose, per second; 0 places it exactly each frame.
    float smoothing() const { return smoothing_; }
    void SetSmoothing(float perSecond) { smoothing_ = perSecond; }

    // A drag of the pointer by `pixels`: x turns (yaw), y tilts (pitch).
    void Drag(const Vector2& pixels);
    // Moves the distance by `delta` metres within its limits.
    void Zoom(float delta);
    // Puts the rig on its goal pose now, without smoothing.
    void Snap();

protected:
    void LateUpdate() override;

private:
    bool Goal(Vector3& position, Quaternion& rotation) const;

    Ref<GameObject> target_;
    float distance_ = 12.0f;
    float minDistance_ = 3.0f;
    float maxDistance_ = 40.0f;
    float yaw_ = 0.0f;
    float pitch_ = 15.0f;
    float minPitch_ = -10.0f;
    float maxPitch_ = 80.0f;
    Vector3 targetOffset_{0.0f, 2.0f, 0.0f};
    bool followHeading_ = true;
    float dragSensitivity_ = 0.2f;
    float smoothing_ = 0.0f;
    bool placed_ = false;
};
