#pragma once
#include <memory>

#include "platform/physics/PhysicsTypes.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class Rigidbody;
struct PhysicsJointState;

// Base of the joints. A joint sits on an object with a Rigidbody (its own body) and ties it to
// `connectedBody`, or to the world when that is null. `anchor` and `axis` are in the own
// object's local space. The joint is built at the first step after both bodies exist, from the
// poses then, so set the bodies where they belong first.
// A joint whose body leaves the world is dropped and built again when both are back.
// Every joint uses 50 solver iterations and a stop ERP of 0.8 on all its axes.
class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(const Vector3& local);
    Vector3 axis() const { return axis_; }
    void SetAxis(const Vector3& local);
    // With autoConfigureConnectedAnchor (the default) the connected body's anchor is the point of
    // it that lies on `anchor` when the joint is built; otherwise it is `connectedAnchor`, in the
    // connected object's local space (world space without a connected body).
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    Vector3 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vector3& local);
    // Whether the constraint is in the world now.
    bool isBuilt() const;

    PhysicsJointState& state() const { return *state_; }
    // World internals: make the Bullet constraint from the frames in state(), and refresh the
    // settings the game may change between steps.
    virtual void BuildConstraint(PhysicsJointState& s) = 0;
    virtual void RefreshConstraint(PhysicsJointState& s) {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Rebuild();

private:
    std::unique_ptr<PhysicsJointState> state_;
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_{0.0f};
    Vector3 axis_{1.0f, 0.0f, 0.0f};
    Vector3 connectedAnchor_{0.0f};
    bool autoConfigure_ = true;
};
