#pragma once
// Engine-internal: the Bullet side of the physics package. Only .cpp files of src/platform
// include this header; game code sees Rigidbody, the colliders, the joints and Physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                      static_cast<float>(q.z()));
}

struct PhysicsBodyState;
struct PhysicsColliderState;

// Broadphase groups. Pairs are further filtered by PhysicsWorld's overlap filter.
namespace physics_group {
inline constexpr int kDynamic = 1 << 0;
inline constexpr int kStatic = 1 << 1;
inline constexpr int kKinematic = 1 << 2;
inline constexpr int kTrigger = 1 << 4;
}  // namespace physics_group

// Stored as the user pointer of every Bullet collision object the world makes.
struct PhysicsObjectTag {
    enum class Kind { Body, Static, Trigger };
    Kind kind = Kind::Body;
    PhysicsBodyState* body = nullptr;          // Body: the body; Trigger: the body it moves with
    PhysicsColliderState* collider = nullptr;  // Static and Trigger: the collider
    // The object's pose at the last narrow phase, and whether it is the same at this one
    // (PhysicsWorld::Step): a trigger pair of two objects that kept their poses is not tested again.
    btTransform seen = btTransform::getIdentity();
    bool seenValid = false;
    bool still = false;
};

struct PhysicsBodyState {
    Rigidbody* owner = nullptr;
    uint64_t serial = 0;
    bool registered = false;
    bool shapeDirty = true;
    bool kinematicMode = false;
    bool comFixed = false;
    Vector3 com{0.0f};
    btVector3 inertia{1, 1, 1};
    // What the Bullet body collides with: its one collider's own shape when that collider sits
    // exactly on the centre-of-mass frame (a cargo unit), else `compound`. Bullet's compound path
    // costs markedly more per contact pair than a plain shape.
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // a body without colliders
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> children;  // compound child index -> collider (one entry, index -1, for a plain shape)
    PhysicsObjectTag tag;
    Vector3 cachedPos{0.0f};
    Quaternion cachedRot = math::Identity();
    // The Transform's local pose at the same time, to tell a move of the body's own Transform
    // from a move of a parent.
    Vector3 cachedLocalPos{0.0f};
    Quaternion cachedLocalRot = math::Identity();
    int depth = 0;
};

struct PhysicsColliderState {
    Collider* owner = nullptr;
    uint64_t serial = 0;
    bool registered = false;
    bool shapeDirty = true;
    PhysicsBodyState* body = nullptr;  // the body it belongs to, null for static geometry
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static geometry and triggers only
    PhysicsObjectTag tag;
    Vector3 cachedPos{0.0f};
    Quaternion cachedRot = math::Identity();
};

struct PhysicsJointState {
    Joint* owner = nullptr;
    uint64_t serial = 0;
    bool registered = false;
    PhysicsBodyState* a = nullptr;
    PhysicsBodyState* b = nullptr;  // null: tied to the world
    btTransform frameA;             // joint frame in A's centre-of-mass frame
    btTransform frameB;             // ... in B's (or the world's)
    std::unique_ptr<btTypedConstraint> constraint;
};

// Something that lives beside the bodies and must hear about the step and about a body leaving
// the world (vehicles, hitches).
class PhysicsStepListener {
public:
    virtual ~PhysicsStepListener() = default;
    virtual void PreStep(float dt) {}
    virtual void PostStep(float dt) {}
    // Called before `body` is deleted or taken out of the world: drop every reference to it.
    virtual void OnBodyRemoved(btRigidBody* body) {}
};

// The one Bullet world. Made when the first physics component is enabled and torn down when the
// last one goes, so a scene starts from a fresh world (and identical scenes give identical
// results). Registration order is kept everywhere, so runs are deterministic.
class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    static constexpr float kStep = 0.02f;

    btDiscreteDynamicsWorld* world() { return world_.get(); }
    btDiscreteDynamicsWorld* EnsureWorld();
    long stepCount() const { return steps_; }
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);

    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Joint* j);
    void Unregister(Joint* j);
    void AddListener(PhysicsStepListener* l);
    void RemoveListener(PhysicsStepListener* l);

    void MarkStructureDirty() { structureDirty_ = true; }
    void MarkShapeDirty(Collider* c);
    void RebuildJoint(Joint* j);
    // Applies the body's mass, drag, gravity, constraints and kinematic state to Bullet.
    void ApplyBodyProperties(PhysicsBodyState& s);

    // Builds everything enabled since the last step.
    void Sync();
    void Step();
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 QueryTriggerInteraction triggers, const Rigidbody* ignore = nullptr);

    // The Bullet body of a Rigidbody, built now if needed; null when it is not in the world.
    btRigidBody* BodyOf(Rigidbody* rb);
    // Moves the body to its Transform's pose at once (teleport).
    void TeleportToTransform(PhysicsBodyState& s);
    // The collider at compound child `index` of a body object, or the static/trigger collider.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    static PhysicsObjectTag* TagOf(const btCollisionObject* object) {
        return static_cast<PhysicsObjectTag*>(object->getUserPointer());
    }
    int objectCount() const;

private:
    PhysicsWorld();
    ~PhysicsWorld();
    void Teardown();
    void TeardownIfEmpty();
    void EnsureHook();
    void ResolveOwners();
    void BuildBody(PhysicsBodyState& s);
    void RemoveBody(PhysicsBodyState& s);
    void BuildStandalone(PhysicsColliderState& c);
    void RemoveStandalone(PhysicsColliderState& c);
    void BuildJoint(PhysicsJointState& j);
    void RemoveJoint(PhysicsJointState& j);
    void FollowTransform(PhysicsColliderState& c);
    void PreStepPoses();
    void PostStepPoses();
    void CollectAndDeliverEvents();
    void DropPairsOf(uint64_t serial);
    PhysicsBodyState* FindOwner(Collider* c) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<PhysicsBodyState*> bodies_;
    std::vector<PhysicsColliderState*> colliders_;
    std::vector<PhysicsJointState*> joints_;
    std::vector<PhysicsStepListener*> listeners_;
    std::unordered_map<uint64_t, PhysicsColliderState*> colliderBySerial_;
    using Pair = std::pair<uint64_t, uint64_t>;
    std::vector<Pair> triggerPairs_;
    std::vector<Pair> contactPairs_;
    // Per-step working lists, kept between steps for their capacity. Only Step() uses them
    // (never re-entered: stepping_ guards it).
    struct Scratch {
        std::vector<Pair> triggers, contacts, exits, enters, stays, touches;
        std::vector<PhysicsBodyState*> order;
        std::vector<PhysicsStepListener*> listeners;
    } scratch_;
    uint64_t nextSerial_ = 1;
    bool structureDirty_ = true;
    bool stepping_ = false;
    long steps_ = 0;
    int hookId_ = 0;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
};
