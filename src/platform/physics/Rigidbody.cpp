/*
 * Keeps a body's settings and turns calls on it into Bullet calls on the body held in
 * PhysicsBodyState. Most setters store their value and hand it on through ApplyProperties. Getters
 * read state_->body as it stands and fall back to zero or the Transform while it is null. Forces
 * and velocities go through PhysicsWorld::BodyOf instead, and are dropped, not queued, when that
 * gives no body or the body is in kinematic mode. Enabling registers the component with the world,
 * and disabling or destroying it takes it out again.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/GameObject.h"

namespace {
constexpr float kStep = PhysicsWorld::kStep;
}

// Constructor and destructor are defined here because unique_ptr needs the complete
// PhysicsBodyState, which the header only declares.
Rigidbody::Rigidbody() : state_(std::make_unique<PhysicsBodyState>()) {}
Rigidbody::~Rigidbody() {
    // Covers destruction while still registered; the world would otherwise keep a pointer to a
    // dead component.
    if (state_->registered) PhysicsWorld::Get().Unregister(this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Register(this);
}
void Rigidbody::OnDisable() {
    PhysicsWorld::Get().Unregister(this);
}

void Rigidbody::ApplyProperties() {
    PhysicsWorld::Get().ApplyBodyProperties(*state_);
}

void Rigidbody::SetMass(float kg) {
    // Bullet treats zero mass as a static body, so zero, negative and NaN values become one gram.
    mass_ = kg > 0.0f ? kg : 1e-3f;
    ApplyProperties();
}
void Rigidbody::SetCarriedMass(float kg) {
    kg = kg > 0.0f ? kg : 0.0f;
    if (kg == carriedMass_) return;
    carriedMass_ = kg;
    ApplyProperties();
}
void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    ApplyProperties();
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    ApplyProperties();
}
void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplyProperties();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    ApplyProperties();
}
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (constraints_ == constraints) return;
    constraints_ = constraints;
    ApplyProperties();
}
void Rigidbody::SetCenterOfMass(const Vector3& local) {
    // Only stored, with a flag that tells a chosen centre from the default zero; nothing is
    // applied to a built body here.
    centerOfMass_ = local;
    centerOfMassSet_ = true;
}

Vector3 Rigidbody::velocity() const {
    return state_->body ? FromBt(state_->body->getLinearVelocity()) : Vector3(0.0f);
}
void Rigidbody::SetVelocity(const Vector3& v) {
    if (auto* b = PhysicsWorld::Get().BodyOf(this); b && !state_->kinematicMode) {
        b->setLinearVelocity(ToBt(v));
        // Bullet does not integrate a sleeping body, so it has to be woken for the new velocity to
        // take effect.
        b->activate(true);
    }
}
Vector3 Rigidbody::angularVelocity() const {
    return state_->body ? FromBt(state_->body->getAngularVelocity()) : Vector3(0.0f);
}
void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (auto* b = PhysicsWorld::Get().BodyOf(this); b && !state_->kinematicMode) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    btRigidBody* b = state_->body.get();
    if (!b) return Vector3(0.0f);
    // Bullet wants the offset from the centre of mass in world axes and returns v + w × r.
    // Spinning at (0, 2, 0) with an offset of (0, 0, 3) adds (6, 0, 0).
    return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    btRigidBody* b = PhysicsWorld::Get().BodyOf(this);
    if (!b || state_->kinematicMode) return;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force:
            // Bullet accumulates forces until the step, while the impulse and velocity cases
            // change the velocity at once.
            b->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(ToBt(f * mass_));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            // setLinearVelocity ignores the linear factor, unlike the impulse calls, so it is
            // multiplied in here to keep locked axes still.
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(f) * b->getLinearFactor());
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    btRigidBody* b = PhysicsWorld::Get().BodyOf(this);
    if (!b || state_->kinematicMode) return;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(ToBt(t));
            break;
        case ForceMode::Acceleration:
            // Added straight to the velocity as one step's worth of acceleration, which avoids
            // going through the inertia tensor. It therefore acts at once, and one call counts for
            // exactly one kStep.
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(t) * kStep * b->getAngularFactor());
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(t) * b->getAngularFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) {
    AddForce(rotation() * f, mode);
}
void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) {
    AddTorque(rotation() * t, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode) {
    btRigidBody* b = PhysicsWorld::Get().BodyOf(this);
    if (!b || state_->kinematicMode) return;
    b->activate(true);
    const btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(ToBt(f * mass_), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(ToBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            // Goes through an impulse, not setLinearVelocity, so that an off-centre push also
            // spins the body. With a mass_ of 1000, a change of 2 becomes an impulse of 2000.
            b->applyImpulse(ToBt(f * mass_), rel);
            break;
    }
}

void Rigidbody::SetPosition(const Vector3& world) {
    // The Transform has to be written first, since the teleport takes the body's pose from it.
    transform()->SetPosition(world);
    if (state_->body) PhysicsWorld::Get().TeleportToTransform(*state_);
}
void Rigidbody::SetRotation(const Quaternion& world) {
    transform()->SetRotation(world);
    if (state_->body) PhysicsWorld::Get().TeleportToTransform(*state_);
}

void Rigidbody::MovePosition(const Vector3& world) {
    if (state_->kinematicMode)
        transform()->SetPosition(world);  // followed before the next step
    else
        SetPosition(world);
}
void Rigidbody::MoveRotation(const Quaternion& world) {
    if (state_->kinematicMode)
        transform()->SetRotation(world);
    else
        SetRotation(world);
}

Vector3 Rigidbody::position() const {
    if (!state_->body) return transform()->position();
    const btTransform& w = state_->body->getWorldTransform();
    // Bullet's origin is the centre of mass, so the rotated offset is taken off to get the
    // object's origin. With com (0, 1, 0), no rotation and a Bullet origin at y = 3, the object is
    // at y = 2.
    return FromBt(w.getOrigin()) - FromBt(w.getRotation()) * state_->com;
}
Quaternion Rigidbody::rotation() const {
    if (!state_->body) return transform()->rotation();
    return FromBt(state_->body->getWorldTransform().getRotation());
}

void Rigidbody::WakeUp() {
    if (auto* b = PhysicsWorld::Get().BodyOf(this)) b->activate(true);
}
void Rigidbody::Sleep() {
    if (auto* b = PhysicsWorld::Get().BodyOf(this); b && !state_->kinematicMode) {
        // Velocities are cleared before sleeping, or the body would resume its old motion when
        // woken.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}
bool Rigidbody::IsSleeping() const {
    // A body that has not been built counts as awake.
    return state_->body && !state_->body->isActive();
}
