#pragma once
#include "platform/physics/Joint.h"

// Rotation about `axis` through `anchor` only (a crane's slewing jib, a door). Optional limits
// (radians, relative to the pose at build time) and a velocity motor.
class HingeJoint : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    JointLimits limits() const { return limits_; }
    void SetLimits(const JointLimits& limits);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    JointMotor motor() const { return motor_; }
    void SetMotor(const JointMotor& motor);
    // Angle about the axis since the joint was built, radians.
    float angle() const;

    void BuildConstraint(PhysicsJointState& s) override;
    void RefreshConstraint(PhysicsJointState& s) override;

private:
    bool useLimits_ = false;
    JointLimits limits_{};
    bool useMotor_ = false;
    JointMotor motor_{};
};
