/*
 * Couples a vehicle to the nearest free trailer with a Bullet joint and releases it again.
 * Attaching picks a trailer, shifts its train so the coupling points meet, builds the joint and
 * then records the link on both sides. Detaching undoes the link and also runs on destruction or
 * when either body leaves the physics world. The physics world holds a plain pointer to the joint,
 * so the joint must be removed there before it is freed.
 */
#include "platform/vehicle/VehicleHitch.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "platform/log/EngineLog.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/GameObject.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "platform/vehicle/VehicleTrailer.h"

// Owns the joint and remembers its two bodies; it is registered as a listener only while attached.
struct HitchState : PhysicsStepListener {
    explicit HitchState(VehicleHitch& h) : hitch(h) {}
    VehicleHitch& hitch;
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;

    // Releases the joint when either end goes away, since it refers to both bodies.
    void OnBodyRemoved(btRigidBody* body) override {
        if (body == a || body == b) hitch.Detach();
    }
};

VehicleHitch::VehicleHitch(VehiclePhysics& vehicle, const Vector3& localPoint, float reach)
    : vehicle_(vehicle),
      localPoint_(localPoint),
      reach_(reach),
      state_(std::make_unique<HitchState>(*this)) {}

VehicleHitch::~VehicleHitch() {
    Detach();
}

Vector3 VehicleHitch::worldPoint() const {
    return vehicle_.transform()->TransformPoint(localPoint_);
}

bool VehicleHitch::isAttached() const {
    return trailer_ != nullptr;
}

// Also 0 when nothing is attached, so check isAttached() to tell the cases apart.
float VehicleHitch::separation() const {
    return trailer_ ? glm::length(worldPoint() - trailer_->worldPoint()) : 0.0f;
}

bool VehicleHitch::Attach(VehiclePhysics* owner) {
    if (trailer_) return true;
    // The owner supplies the body that pulls, while the hitch point still comes from vehicle_.
    if (!owner) owner = &vehicle_;
    PhysicsWorld& physics = PhysicsWorld::Get();
    btRigidBody* a = physics.BodyOf(owner->rigidbody());
    if (!a) {
        EngineLog::Write(LogSeverity::Warning,
                         "[VehicleHitch/Attach]: " + owner->gameObject()->name() + " has no body yet");
        return false;
    }
    const Vector3 hitchPoint = worldPoint();
    VehicleTrailer* best = nullptr;
    float bestDistance = reach_;
    for (VehicleTrailer* t : VehicleTrailer::All()) {
        VehiclePhysics& candidate = t->vehicle();
        if (&candidate == owner || t->attachedTo_ || !candidate.isActiveAndEnabled()) continue;
        // Never pull a body that is already ahead of us in the train.
        bool ahead = false;
        // Follows the chain of towing vehicles forwards. If A pulls B and B pulls this owner, both
        // are ruled out; hitching A behind the owner would close the train into a loop.
        for (VehiclePhysics* v = owner->towedBy(); v && !ahead; v = v->towedBy()) ahead = v == &candidate;
        if (ahead) continue;
        const float d = glm::length(t->worldPoint() - hitchPoint);
        // The second test lets a first candidate exactly at the reach count. With reach 2 and
        // distances 2.0, 1.5 and 1.5, the second trailer wins, because a tie keeps the earlier
        // one.
        if (d < bestDistance || (!best && d <= bestDistance)) {
            best = t;
            bestDistance = d;
        }
    }
    if (!best) {
        EngineLog::Write(LogSeverity::Warning,
                         "[VehicleHitch/Attach]: no trailer within reach of " + owner->gameObject()->name());
        return false;
    }
    Rigidbody* trailerBody = best->vehicle().rigidbody();
    btRigidBody* b = physics.BodyOf(trailerBody);
    // Checked before the train is moved, so this failure leaves every position unchanged.
    if (!b) return false;

    // Close the remaining gap: the trailer and anything it already pulls move together.
    const Vector3 gap = hitchPoint - best->worldPoint();
    if (glm::length(gap) > 1e-5f)
        for (VehiclePhysics* v : best->vehicle().Train())
            if (Rigidbody* rb = v->rigidbody()) rb->SetPosition(rb->transform()->position() + gap);

    // Both frames sit at the hitch point but keep their own body's rotation, so joint angles are
    // measured from the aligned pose. A trailer hitched at 30° of yaw starts at 30°, not at zero.
    const btTransform frameA = a->getCenterOfMassTransform().inverse() *
                               btTransform(ToBt(owner->transform()->rotation()), ToBt(hitchPoint));
    const btTransform frameB = b->getCenterOfMassTransform().inverse() *
                               btTransform(ToBt(trailerBody->transform()->rotation()), ToBt(hitchPoint));
    // Yaw first: with X first, yaw would be the middle angle, limited to ±90°, and the joint
    // explodes at a right-angle articulation.
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, frameA, frameB, RO_YXZ);
    // Equal lower and upper limits lock the three linear axes, so the coupling points stay
    // together.
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    // Radians: about ±34° of pitch, ±80° of yaw and ±9° of roll.
    c->setAngularLowerLimit(btVector3(-0.6f, -1.4f, -0.15f));
    c->setAngularUpperLimit(btVector3(0.6f, 1.4f, 0.15f));
    for (int axis = 0; axis < 6; ++axis) c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
    c->setOverrideNumSolverIterations(50);
    // The true flag turns off collisions between the two joined bodies, which may overlap near the
    // coupling.
    physics.world()->addConstraint(c.get(), true);
    // A sleeping body would not react to the new joint until something else woke it.
    a->activate(true);
    b->activate(true);

    state_->a = a;
    state_->b = b;
    state_->constraint = std::move(c);
    physics.AddListener(state_.get());
    trailer_ = best;
    best->attachedTo_ = this;
    return true;
}

// Can be called repeatedly: without a joint it only clears the links. Clearing attachedTo_ makes
// the trailer available to Attach again.
void VehicleHitch::Detach() {
    if (state_->constraint) {
        PhysicsWorld& physics = PhysicsWorld::Get();
        // The world may already be gone at shutdown; the joint is then just freed.
        if (physics.world()) physics.world()->removeConstraint(state_->constraint.get());
        physics.RemoveListener(state_.get());
        // Wakes both bodies so they respond to losing the joint.
        if (state_->a) state_->a->activate(true);
        if (state_->b) state_->b->activate(true);
        state_->constraint.reset();
    }
    state_->a = state_->b = nullptr;
    if (trailer_) trailer_->attachedTo_ = nullptr;
    trailer_ = nullptr;
}
