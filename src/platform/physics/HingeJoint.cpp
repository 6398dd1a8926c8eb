/*
 * Makes a hinge from a six-axis Bullet constraint by locking every axis but rotation about the
 * frame's X. The setters only store values. RefreshConstraint copies them into the constraint, at
 * build time and before each step is solved.
 */
#include "platform/physics/HingeJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "platform/physics/PhysicsWorld.h"

namespace {
btGeneric6DofSpring2Constraint* Dof(const PhysicsJointState& s) {
    return static_cast<btGeneric6DofSpring2Constraint*>(s.constraint.get());
}
}  // namespace

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
}
void HingeJoint::SetLimits(const JointLimits& limits) {
    limits_ = limits;
}
void HingeJoint::SetUseMotor(bool use) {
    useMotor_ = use;
}
void HingeJoint::SetMotor(const JointMotor& motor) {
    motor_ = motor;
}

float HingeJoint::angle() const {
    auto* c = Dof(state());
    if (!c) return 0.0f;
    // getAngle returns the value of the last calculation, so it is renewed from the current poses
    // first.
    c->calculateTransforms();
    return static_cast<float>(c->getAngle(0));
}

void HingeJoint::BuildConstraint(PhysicsJointState& s) {
    btRigidBody& a = *s.a->body;
    btRigidBody& b = s.b ? *s.b->body : btTypedConstraint::getFixedBody();
    // The frame's X axis is the hinge axis; X first keeps it out of the ±90° middle slot.
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, s.frameA, s.frameB, RO_XYZ);
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    // In a step the solver aims to remove 80% of a limit error: of 10 mm, 8 mm.
    for (int axis = 0; axis < 6; ++axis) c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
    s.constraint = std::move(c);
    RefreshConstraint(s);
}

// Y and Z get equal limits of 0 and stay locked in both branches. Without limits X gets lower 1
// above upper -1, which Bullet reads as free.
void HingeJoint::RefreshConstraint(PhysicsJointState& s) {
    auto* c = Dof(s);
    if (useLimits_)
        c->setAngularLowerLimit(btVector3(limits_.min, 0, 0)),
            c->setAngularUpperLimit(btVector3(limits_.max, 0, 0));
    else
        c->setAngularLowerLimit(btVector3(1, 0, 0)), c->setAngularUpperLimit(btVector3(-1, 0, 0));
    // The constraint still holds the previous settings here, so this has to precede the writes
    // below.
    if (useMotor_ != c->getRotationalLimitMotor(0)->m_enableMotor ||
        (useMotor_ && c->getRotationalLimitMotor(0)->m_targetVelocity != motor_.targetVelocity)) {
        c->getRigidBodyA().activate();
        c->getRigidBodyB().activate();
    }
    // Index 3 is the same axis as rotational motor 0, since 0 to 2 are the linear axes.
    c->enableMotor(3, useMotor_);
    if (useMotor_) {
        c->setTargetVelocity(3, motor_.targetVelocity);
        c->setMaxMotorForce(3, motor_.force);
    }
}
