/*
 * Links a collider to the PhysicsWorld: enabling registers it, disabling unregisters it, and the
 * setters store their value before marking the shape dirty.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"

Collider::Collider() : state_(std::make_unique<PhysicsColliderState>()) {}
Collider::~Collider() {
    // Only needed when the collider is destroyed while still registered.
    if (state_->registered) PhysicsWorld::Get().Unregister(this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Register(this);
}
void Collider::OnDisable() {
    PhysicsWorld::Get().Unregister(this);
}

void Collider::ShapeChanged() {
    PhysicsWorld::Get().MarkShapeDirty(this);
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value again leaves the shape unmarked.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}
void Collider::SetFriction(float friction) {
    friction_ = friction;
    ShapeChanged();
}
void Collider::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    ShapeChanged();
}
void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return state_->body ? state_->body->owner : nullptr;
}
