#pragma once
#include "platform/physics/Joint.h"

// Translation along `axis` only, no rotation (a crane trolley on its jib). Optional limits
// (metres from the pose at build time) and a velocity motor.
class SliderJoint : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    JointLimits limits() const { return limits_; }
    void SetLimits(const JointLimits& limits);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    JointMotor motor() const { return motor_; }
    void SetMotor(const JointMotor& motor);
    // Travel along the axis since the joint was built, metres.
    float position() const;

    void BuildConstraint(PhysicsJointState& s) override;
    void RefreshConstraint(PhysicsJointState& s) override;

private:
    bool useLimits_ = false;
    JointLimits limits_{};
    bool useMotor_ = false;
    JointMotor motor_{};
};
