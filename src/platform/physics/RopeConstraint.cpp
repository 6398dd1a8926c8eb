/*
 * Gives Bullet's solver a single row along the line between two anchors, which can pull them
 * together but never push them apart. For each solve, getInfo1 decides from the current distance
 * whether the row exists, and getInfo2 then fills in its direction, target speed and limits. Both
 * work from the bodies' centre-of-mass transforms, so the pivots must be given relative to the
 * centres of mass.
 */
#include "platform/physics/RopeConstraint.h"

RopeConstraint::RopeConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotA,
                               const btVector3& pivotB)
    : btTypedConstraint(D6_CONSTRAINT_TYPE, a, b), pivotA_(pivotA), pivotB_(pivotB) {}

btScalar RopeConstraint::CurrentDistance() const {
    const btVector3 pa = m_rbA.getCenterOfMassTransform() * pivotA_;
    const btVector3 pb = m_rbB.getCenterOfMassTransform() * pivotB_;
    return (pb - pa).length();
}

void RopeConstraint::getInfo1(btConstraintInfo1* info) {
    if (CurrentDistance() > length_ - contactDistance_) {
        info->m_numConstraintRows = 1;
        info->nub = 5;
    } else {
        info->m_numConstraintRows = 0;
        info->nub = 6;
    }
}

void RopeConstraint::getInfo2(btConstraintInfo2* info) {
    const btTransform& ta = m_rbA.getCenterOfMassTransform();
    const btTransform& tb = m_rbB.getCenterOfMassTransform();
    const btVector3 pa = ta * pivotA_;
    const btVector3 pb = tb * pivotB_;
    const btVector3 d = pb - pa;
    const btScalar len = d.length();
    // Coinciding anchors have no direction, and dividing by their distance would put NaN into the
    // solver, so a fixed axis stands in.
    const btVector3 n = len > SIMD_EPSILON ? d / len : btVector3(0, -1, 0);
    const btVector3 ra = pa - ta.getOrigin();
    const btVector3 rb = pb - tb.getOrigin();
    const btVector3 angA = ra.cross(n);
    const btVector3 angB = rb.cross(n);
    for (int i = 0; i < 3; ++i) {
        info->m_J1linearAxis[i] = n[i];
        info->m_J1angularAxis[i] = angA[i];
        info->m_J2linearAxis[i] = -n[i];
        info->m_J2angularAxis[i] = -angB[i];
    }
    // The solver drives J·v (the closing speed of the anchors) to the right-hand side.
    const btScalar stretch = len - length_;
    // With length 10 and 60 steps per second, a distance of 10.1 asks for closing at 0.8 · 60 ·
    // 0.1 = 4.8. At 9.9 the target is -6: the anchors may separate just fast enough to be taut
    // after one step.
    btScalar rhs = stretch > 0 ? info->fps * erp_ * stretch : info->fps * stretch;
    if (bounciness_ > 0 && stretch > 0) {
        const btVector3 va = m_rbA.getVelocityInLocalPoint(ra);
        const btVector3 vb = m_rbB.getVelocityInLocalPoint(rb);
        const btScalar opening = n.dot(vb - va);
        // Opening at 2 with bounciness 0.5 asks for closing at 1 or more; the maximum keeps the
        // stretch correction as the minimum.
        if (opening > 0) rhs = btMax(rhs, bounciness_ * opening);
    }
    info->m_constraintError[0] = rhs;
    info->cfm[0] = cfm_;
    info->m_lowerLimit[0] = 0;  // tension only
    info->m_upperLimit[0] = SIMD_INFINITY;
}

void RopeConstraint::setParam(int num, btScalar value, int) {
    if (num == BT_CONSTRAINT_ERP || num == BT_CONSTRAINT_STOP_ERP)
        erp_ = value;
    else if (num == BT_CONSTRAINT_CFM || num == BT_CONSTRAINT_STOP_CFM)
        cfm_ = value;
}

btScalar RopeConstraint::getParam(int num, int) const {
    return (num == BT_CONSTRAINT_ERP || num == BT_CONSTRAINT_STOP_ERP) ? erp_ : cfm_;
}
