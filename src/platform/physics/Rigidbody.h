#pragma once
#include <memory>

#include "platform/physics/PhysicsTypes.h"
#include "platform/runtime/Component.h"

struct PhysicsBodyState;

// A simulated body. Its colliders are the enabled colliders on its own object and on child
// objects down to the next Rigidbody (they form one compound body). The body exists in the
// world while its object is active; it is built at the next physics step (or query) after it
// was enabled, with the pose of its Transform.
//
// Poses: a dynamic body writes its pose to its Transform after every step. Setting the Transform
// of a dynamic body (or of one of its parents) between steps teleports it; SetPosition and
// SetRotation do the same at once. A kinematic body (isKinematic, or constraints == FreezeAll)
// follows its Transform: before every step, and again after it, so a kinematic child of a moving
// object moves with its parent. Kinematic bodies push dynamic ones and report triggers but do not
// collide with static geometry or with each other. A kinematic body that moves only because a
// parent without a body was moved (a rig's root put at its spawn point) is teleported like a
// dynamic one, without the speed of the jump.
//
// A kinematic body never collides with the body it rides on (its nearest ancestor with a
// Rigidbody): it moves rigidly with it, so a contact between them could only push the carrier.
//
// Mass is in kilograms; the centre of mass is fixed when the body is first built: the
// volume-weighted centre of its colliders unless SetCenterOfMass was called before that.
// Main thread only, like every component.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);
    // Mass the body carries for frozen (kinematic) bodies riding on it, which put no weight of
    // their own on it: added to `mass` in the simulation, never to the authored value. Zero unless
    // set; a trailer bed sets it for the load it carries frozen.
    float carriedMass() const { return carriedMass_; }
    void SetCarriedMass(float kg);
    // Linear and angular drag: the velocity decays as exp(-drag · t).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    // FreezeAll turns the body kinematic-like (it keeps its place relative to its parent);
    // releasing it gives the body the velocity of the nearest parent body at its point.
    void SetConstraints(RigidbodyConstraints constraints);
    // Centre of mass in the object's local space.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vector3& local);

    // World-space velocities of the centre of mass. Zero for a body not yet built.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // rad/s
    void SetAngularVelocity(const Vector3& w);
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // The same with the vector given in the body's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    // Teleports: moves the object's Transform and the body at once, keeping velocities.
    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);
    // Moves the body to a pose for the next step: a kinematic body travels there during the step
    // (it pushes what is in the way and has the matching velocity); a dynamic one is teleported.
    void MovePosition(const Vector3& world);
    void MoveRotation(const Quaternion& world);
    // The pose the physics has for the object (its Transform's pose after a step).
    Vector3 position() const;
    Quaternion rotation() const;

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    // Engine internals (the physics world and the vehicle package).
    PhysicsBodyState& state() const { return *state_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyProperties();
    std::unique_ptr<PhysicsBodyState> state_;
    float mass_ = 1.0f;
    float carriedMass_ = 0.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 centerOfMass_{0.0f};
    bool centerOfMassSet_ = false;
    friend class PhysicsWorld;
};
