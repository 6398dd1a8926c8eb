#pragma once
#include "platform/physics/Joint.h"

// A rope: the distance between the anchor on the own body and the connected body's anchor may
// not exceed linearLimit().limit (tension only; it goes slack when shorter). Rotation is free.
// The limit may be rewritten every step (a crane winch); a shorter limit pulls the bodies in
// within a step or two.
class ConfigurableJoint : public Joint {
public:
    SoftJointLimit linearLimit() const { return linearLimit_; }
    void SetLinearLimit(const SoftJointLimit& limit);
    // Distance between the two anchors now (0 before the joint is built).
    float currentDistance() const;

    void BuildConstraint(PhysicsJointState& s) override;
    void RefreshConstraint(PhysicsJointState& s) override;

private:
    SoftJointLimit linearLimit_{5.0f, 0.0f, 0.0f};
};
