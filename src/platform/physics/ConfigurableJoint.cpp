/*
 * Ties a body to another one, or to the world, with a RopeConstraint. SetLinearLimit only stores
 * values. RefreshConstraint, called when the rope is built and again in each step, copies them
 * into it.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RopeConstraint.h"

void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& limit) {
    linearLimit_ = limit;
    // Applied to the constraint before the next step (RefreshConstraint).
}

float ConfigurableJoint::currentDistance() const {
    auto* rope = static_cast<RopeConstraint*>(state().constraint.get());
    return rope ? static_cast<float>(rope->CurrentDistance()) : 0.0f;
}

void ConfigurableJoint::BuildConstraint(PhysicsJointState& s) {
    btRigidBody& a = *s.a->body;
    btRigidBody& b = s.b ? *s.b->body : btTypedConstraint::getFixedBody();
    // Only the origins of the frames are used, so axis() has no effect on a rope.
    auto rope = std::make_unique<RopeConstraint>(a, b, s.frameA.getOrigin(), s.frameB.getOrigin());
    s.constraint = std::move(rope);
    RefreshConstraint(s);
}

void ConfigurableJoint::RefreshConstraint(PhysicsJointState& s) {
    auto* rope = static_cast<RopeConstraint*>(s.constraint.get());
    // A negative limit counts as zero: -2 gives length 0.
    const btScalar length = std::max(0.0f, linearLimit_.limit);
    // Must run before SetLength overwrites the old length; an unchanged limit lets resting bodies
    // sleep.
    if (length != rope->length()) {
        // A winch moving the load must not let it fall asleep on the way.
        rope->getRigidBodyA().activate();
        rope->getRigidBodyB().activate();
    }
    rope->SetLength(length);
    rope->SetBounciness(linearLimit_.bounciness);
    rope->SetContactDistance(linearLimit_.contactDistance);
}
