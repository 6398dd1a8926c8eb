#pragma once
#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

class Rigidbody;
struct PhysicsColliderState;

// What a collider looks like, in its object's local space (before the object's scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Convex };
    Kind kind = Kind::Box;
    Vector3 center{0.0f};
    Vector3 size{1.0f};           // box: full extents
    float radius = 0.5f;          // sphere, capsule
    float height = 2.0f;          // capsule: total height, caps included
    int direction = 1;            // capsule axis: 0 = X, 1 = Y, 2 = Z
    std::vector<Vector3> points;  // convex hull
};

// Base of every collider (BoxCollider, SphereCollider, CapsuleCollider, ConvexCollider). A collider belongs
// to the nearest Rigidbody on its object or up the hierarchy; without one it is static geometry. A trigger
// (isTrigger) has no contact response; it reports OnTriggerEnter / OnTriggerStay / OnTriggerExit to the
// components of both objects (the trigger's and the other collider's), after the physics step, once per pair
// and step. Trigger pairs need at least one side that belongs to a Rigidbody (dynamic or kinematic).
// Disabling, deactivating or destroying a collider drops its pairs without an exit.
// Shape and settings changes take effect at the next step. A collider's place on its body (and
// its object's scale) is taken when the body is built: to move a child collider relative to its
// body, change its center or disable and enable it.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Friction and bounciness of the surface; Bullet multiplies the values of the two sides.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);

    // The body this collider moves with, or null for static geometry (as of the last step).
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape Describe() const = 0;

    PhysicsColliderState& state() const { return *state_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this when their dimensions change.
    void ShapeChanged();

private:
    std::unique_ptr<PhysicsColliderState> state_;
    Vector3 center_{0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    bool isTrigger_ = false;
};
