/*
 * Forwards the game's static calls to the single PhysicsWorld.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                      QueryTriggerInteraction triggers, const Rigidbody* ignore) {
    // Returns false without touching hit on a miss, a near-zero direction or a maxDistance that is
    // not positive.
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, triggers, ignore);
}

Vector3 Physics::gravity() {
    return PhysicsWorld::Get().gravity();
}
void Physics::SetGravity(const Vector3& g) {
    PhysicsWorld::Get().SetGravity(g);
}
long Physics::stepCount() {
    return PhysicsWorld::Get().stepCount();
}
int Physics::objectCount() {
    return PhysicsWorld::Get().objectCount();
}
void Physics::StepOnce() {
    // Does nothing before a world exists or when called from inside a step.
    PhysicsWorld::Get().Step();
}
void Physics::ResetForTests() {
    // Resets gravity only; bodies and the step count stay.
    PhysicsWorld::Get().SetGravity({0.0f, -9.81f, 0.0f});
}
