#include "platform/physics/SliderJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "platform/physics/PhysicsWorld.h"

namespace {
btGeneric6DofSpring2Constraint* Dof(const PhysicsJointState& s) {
    return static_cast<btGeneric6DofSpring2Constraint*>(s.constraint.get());
}
}  // namespace

void SliderJoint::SetUseLimits(bool use) {
    useLimits_ = use;
}
void SliderJoint::SetLimits(const JointLimits& limits) {
    limits_ = limits;
}
void SliderJoint::SetUseMotor(bool use) {
    useMotor_ = use;
}
void SliderJoint::SetMotor(const JointMotor& motor) {
    motor_ = motor;
}

float SliderJoint::position() const {
    auto* c = Dof(state());
    if (!c) return 0.0f;
    c->calculateTransforms();
    // Bullet measures the connected side against the own one; report the own body's travel.
    return -static_cast<float>(c->getRelativePivotPosition(0));
}

void SliderJoint::BuildConstraint(PhysicsJointState& s) {
    btRigidBody& a = *s.a->body;
    btRigidBody& b = s.b ? *s.b->body : btTypedConstraint::getFixedBody();
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, s.frameA, s.frameB, RO_XYZ);
    c->setAngularLowerLimit(btVector3(0, 0, 0));
    c->setAngularUpperLimit(btVector3(0, 0, 0));
    for (int axis = 0; axis < 6; ++axis) c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
    s.constraint = std::move(c);
    RefreshConstraint(s);
}

void SliderJoint::RefreshConstraint(PhysicsJointState& s) {
    auto* c = Dof(s);
    // Bullet limits the connected side's offset from the own one, which is the own body's
    // travel with the sign turned: mirror the limits. (Its drive already runs the own body.)
    if (useLimits_)
        c->setLinearLowerLimit(btVector3(-limits_.max, 0, 0)),
            c->setLinearUpperLimit(btVector3(-limits_.min, 0, 0));
    else
        c->setLinearLowerLimit(btVector3(1, 0, 0)), c->setLinearUpperLimit(btVector3(-1, 0, 0));
    if (useMotor_ != c->getTranslationalLimitMotor()->m_enableMotor[0] ||
        (useMotor_ && c->getTranslationalLimitMotor()->m_targetVelocity[0] != motor_.targetVelocity)) {
        c->getRigidBodyA().activate();
        c->getRigidBodyB().activate();
    }
    c->enableMotor(0, useMotor_);
    if (useMotor_) {
        c->setTargetVelocity(0, motor_.targetVelocity);
        c->setMaxMotorForce(0, motor_.force);
    }
}
