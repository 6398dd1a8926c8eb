#pragma once
// Engine-internal (includes Bullet).
#include <btBulletDynamicsCommon.h>

// A one-sided distance constraint: |pivotB - pivotA| <= length, tension only. One solver row
// while taut (or within `contactDistance` of taut), none while slack, so a hanging load swings
// as a free pendulum and the rope goes slack when the load is set down.
class RopeConstraint : public btTypedConstraint {
public:
    RopeConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotA, const btVector3& pivotB);

    void SetLength(btScalar length) { length_ = length; }
    btScalar length() const { return length_; }
    void SetBounciness(btScalar b) { bounciness_ = b; }
    void SetContactDistance(btScalar d) { contactDistance_ = d; }
    btScalar CurrentDistance() const;

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int num, btScalar value, int axis = -1) override;
    btScalar getParam(int num, int axis = -1) const override;

private:
    btVector3 pivotA_;
    btVector3 pivotB_;
    btScalar length_ = 1;
    btScalar bounciness_ = 0;
    btScalar contactDistance_ = 0;
    btScalar erp_ = 0.8f;
    btScalar cfm_ = 0;
};
