#pragma once
#include <cstdint>

#include "platform/runtime/Math.h"

class Collider;
class Rigidbody;

// How AddForce / AddTorque interpret their argument.
enum class ForceMode {
    Force,           // newtons (or N·m), spread over the next physics step
    Acceleration,    // m/s² (rad/s²), independent of mass, over the next step
    Impulse,         // N·s (N·m·s), applied at once
    VelocityChange,  // m/s (rad/s), added to the velocity at once, independent of mass
};

// Per-axis freezes of a rigid body, in world axes. FreezeAll holds the body exactly where its
// Transform puts it (it then follows its Transform like a kinematic body, so a frozen body that is
// a child of a moving one moves with it).
enum RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// Whether a query reports trigger volumes.
enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, or null for static geometry
};

// A joint's linear limit: the rope length of a ConfigurableJoint.
struct SoftJointLimit {
    float limit = 0.0f;            // metres
    float bounciness = 0.0f;       // 0..1, share of the stretching speed returned when the limit is hit
    float contactDistance = 0.0f;  // the limit starts acting this far before it is reached
};

// Velocity drive of a hinge (rad/s) or slider (m/s) joint.
struct JointMotor {
    float targetVelocity = 0.0f;
    float force = 0.0f;  // maximum force (N) or torque (N·m) the drive may use
};

// Travel limits of a hinge (radians) or slider (metres). Lower > upper means free.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
};
