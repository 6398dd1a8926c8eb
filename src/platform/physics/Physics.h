#pragma once
#include "platform/physics/PhysicsTypes.h"

// The physics world, seen from the game. It steps at the runtime's fixed step (0.02 s, in the
// FixedStep hook, after every FixedUpdate) and so stops while game time is paused. Each step:
//   build what was enabled since the last step → teleports and kinematic poses from Transforms →
//   vehicles → Bullet step → dynamic poses to Transforms, kinematic children follow their parents →
//   trigger and collision events (never from inside Bullet).
// Main thread only.
class Physics {
public:
    // The first hit along a ray from `origin` in `direction` (any length) within `maxDistance`,
    // passing through the colliders of `ignore` (a body probing round itself).
    // Queries see the poses of the last step and everything enabled since.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                        float maxDistance = 1e30f,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore,
                        const Rigidbody* ignore = nullptr);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // Steps taken since the world was made (tests and benchmarks).
    static long stepCount();
    // Number of bodies, static colliders and triggers in the world.
    static int objectCount();
    // Runs one physics step now, outside the runtime's frame (benchmarks).
    static void StepOnce();
    // Tests only: default gravity again.
    static void ResetForTests();
};
