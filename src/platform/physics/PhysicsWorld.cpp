#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "platform/log/EngineLog.h"
#include "platform/physics/RayCast.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Lifecycle.h"
#include "platform/runtime/Runtime.h"

namespace {

using Tag = PhysicsObjectTag;

// Whether `rider` is kinematic and rides on `carrier`: carrier is its nearest ancestor body.
bool RidesOn(const PhysicsBodyState* rider, const PhysicsBodyState* carrier) {
    if (!rider || !carrier || !rider->kinematicMode || !rider->owner) return false;
    for (const GameObject* o = rider->owner->gameObject()->parent(); o; o = o->parent())
        if (const auto* rb = o->GetComponent<Rigidbody>(); rb && rb->state().registered) return &rb->state() == carrier;
    return false;
}

// Pairs of a trigger with anything, and of static geometry with triggers that move with a body;
// never a body with its own triggers, nor a kinematic body with the body it rides on (it moves
// rigidly with it: a load frozen on its bed). Group/mask decide the rest.
struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const Tag* t0 = PhysicsWorld::TagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Tag* t1 = PhysicsWorld::TagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!t0 || !t1) return true;
        const bool trig0 = t0->kind == Tag::Kind::Trigger, trig1 = t1->kind == Tag::Kind::Trigger;
        if (t0->kind == Tag::Kind::Body && t1->kind == Tag::Kind::Body)
            return !RidesOn(t0->body, t1->body) && !RidesOn(t1->body, t0->body);
        if (!trig0 && !trig1) return true;
        if (t0->body && t0->body == t1->body) return false;
        if (trig0 && trig1) return t0->body || t1->body;
        const Tag* trigger = trig0 ? t0 : t1;
        const Tag* other = trig0 ? t1 : t0;
        if (other->kind == Tag::Kind::Static) return trigger->body != nullptr;
        return true;
    }
};

// A trigger that moves with a body and a kinematic body riding on that same body keep their
// relative pose, so the narrow phase would find the same overlap every step: it runs once, when
// the pair is made, and the manifold it left stands. So does a trigger pair whose two objects
// both kept their poses since the last step (a parked train's load in the bay's zones). (A rider whose own Transform the game moves
// has its pairs made again: PreStepPoses.) A full bed's load in its volume would otherwise cost
// a box-box test per unit per step.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (pair.m_algorithm) {
        const Tag* t0 = PhysicsWorld::TagOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const Tag* t1 = PhysicsWorld::TagOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        if (t0 && t1) {
            const Tag* trigger = t0->kind == Tag::Kind::Trigger ? t0 : t1->kind == Tag::Kind::Trigger ? t1 : nullptr;
            const Tag* other = trigger == t0 ? t1 : t0;
            if (trigger && trigger->body && other->kind == Tag::Kind::Body && RidesOn(other->body, trigger->body))
                return;
            // Neither moved since the last step's narrow phase: its overlap stands as well.
            if (trigger && trigger->still && other->still) return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Friction and bounciness per collider of a compound body (Bullet keeps one per object).
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
    Collider* c0 = PhysicsWorld::ColliderOf(w0->getCollisionObject(), index0);
    Collider* c1 = PhysicsWorld::ColliderOf(w1->getCollisionObject(), index1);
    if (!c0 || !c1) return true;
    cp.m_combinedFriction = std::min(10.0f, c0->friction() * c1->friction());
    cp.m_combinedRestitution = c0->bounciness() * c1->bounciness();
    return true;
}

Vector3 Abs(const Vector3& v) {
    return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

void ColliderWorldPose(const Collider* c, Vector3& pos, Quaternion& rot) {
    const Transform& t = *c->transform();
    rot = t.rotation();
    pos = t.position() + rot * (c->center() * t.lossyScale());
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& d, const Vector3& scale) {
    const Vector3 s = Abs(scale);
    constexpr float kMin = 0.001f;
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 he = glm::max(d.size * s * 0.5f, Vector3(kMin));
            return std::make_unique<btBoxShape>(ToBt(he));
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(kMin, d.radius * std::max({s.x, s.y, s.z})));
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            const float along = s[axis];
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(kMin, d.radius * across);
            const float cylinder = std::max(0.0f, d.height * along - 2.0f * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ColliderShape::Kind::Convex: {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Vector3& p : d.points) hull->addPoint(ToBt(p * scale), false);
            if (d.points.empty()) hull->addPoint(btVector3(0, 0, 0), false);
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            return hull;
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

float Volume(const ColliderShape& d, const Vector3& scale) {
    const Vector3 s = Abs(scale);
    switch (d.kind) {
        case ColliderShape::Kind::Box:
            return d.size.x * d.size.y * d.size.z * s.x * s.y * s.z;
        case ColliderShape::Kind::Sphere:
            return 4.18879f * std::pow(d.radius * std::max({s.x, s.y, s.z}), 3.0f);
        case ColliderShape::Kind::Capsule:
            return 3.14159f * d.radius * d.radius * d.height * s.x * s.y * s.z;
        case ColliderShape::Kind::Convex: {
            if (d.points.empty()) return 0.0f;
            Vector3 lo = d.points[0], hi = d.points[0];
            for (auto& p : d.points) lo = glm::min(lo, p), hi = glm::max(hi, p);
            const Vector3 e = (hi - lo) * s;
            return e.x * e.y * e.z;
        }
    }
    return 0.0f;
}

// A collider whose pose in the body's centre-of-mass frame is the identity (to within 10 µm and
// 1e-5 rad: float rounding of the same pose) needs no compound around it.
bool IsCentred(const btTransform& offset) {
    constexpr btScalar kTolerance = btScalar(1e-5);
    if (offset.getOrigin().length2() > kTolerance * kTolerance) return false;
    const btMatrix3x3& m = offset.getBasis();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(m[i][j] - (i == j ? btScalar(1) : btScalar(0))) > kTolerance) return false;
    return true;
}

// The inertia of the box that bounds the shape in its own frame. That is what a compound gives
// (Bullet approximates every compound by its bounds), so a body keeps the same mass properties
// whether it collides through a compound or through its one collider's own shape.
void BoxInertiaOfBounds(const btCollisionShape& shape, btScalar mass, btVector3& inertia) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 e = hi - lo;
    inertia.setValue(mass / btScalar(12.0) * (e.y() * e.y() + e.z() * e.z()),
                     mass / btScalar(12.0) * (e.x() * e.x() + e.z() * e.z()),
                     mass / btScalar(12.0) * (e.x() * e.x() + e.y() * e.y()));
}

// A kinematic body under a body whose own Transform (not a parent's) changed since the last step.
bool MovedOnCarrier(const PhysicsBodyState& s) {
    const Transform& t = s.owner->gameObject()->transform();
    if (t.localPosition() == s.cachedLocalPos && t.localRotation() == s.cachedLocalRot) return false;
    for (const GameObject* o = s.owner->gameObject()->parent(); o; o = o->parent())
        if (const auto* rb = o->GetComponent<Rigidbody>(); rb && rb->state().registered) return true;
    return false;
}

int Depth(const GameObject* o) {
    int d = 0;
    for (const GameObject* p = o->parent(); p; p = p->parent()) ++d;
    return d;
}

// Remembers the pose the body's Transform has now (world and local).
void CachePose(PhysicsBodyState& s, const Vector3& world, const Quaternion& rotation) {
    const Transform& t = s.owner->gameObject()->transform();
    s.cachedPos = world;
    s.cachedRot = rotation;
    s.cachedLocalPos = t.localPosition();
    s.cachedLocalRot = t.localRotation();
}

// A kinematic body whose Transform kept its local pose while its world pose changed, under
// parents none of which is a body: the game moved a plain parent (a rig's root placed at its
// spawn point). That is a teleport, not a sweep at thousands of metres per second through
// whatever it is jointed to.
bool MovedByPlainParent(const PhysicsBodyState& s) {
    const Transform& t = s.owner->gameObject()->transform();
    if (t.localPosition() != s.cachedLocalPos || t.localRotation() != s.cachedLocalRot) return false;
    for (const GameObject* o = s.owner->gameObject()->parent(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->state().registered) return false;
    return true;
}

}  // namespace

// Bullet's pools hold 4096 contact manifolds and 4096 pair algorithms, written through when made
// (4.5 MB resident); the fullest scene keeps a few hundred. Beyond the pools Bullet allocates
// from the heap, so a scene that needs more still gets them.
static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    OverlapFilter filter;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // freed after the next sync
};

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld instance;
    return instance;
}

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

btDiscreteDynamicsWorld* PhysicsWorld::EnsureWorld() {
    if (!world_) {
        impl_ = std::make_unique<Impl>();
        world_ = std::make_unique<btDiscreteDynamicsWorld>(&impl_->dispatcher, &impl_->broadphase,
                                                           &impl_->solver, &impl_->config);
        world_->setGravity(ToBt(gravity_));
        btContactSolverInfo& info = world_->getSolverInfo();
        info.m_numIterations = 10;
        // Without the second friction direction cargo creeps on a bed under acceleration.
        info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
        world_->getPairCache()->setOverlapFilterCallback(&impl_->filter);
        // A moving body's broadphase box reaches a quarter of its size ahead in the way it moves, so a
        // body at road speed (a load riding on its bed) is re-inserted into the tree every few
        // steps instead of every step, each time with a search of the whole tree.
        impl_->broadphase.setVelocityPrediction(0.5f);
        gContactAddedCallback = ContactAdded;
        impl_->dispatcher.setNearCallback(NearCallback);
        steps_ = 0;
    }
    EnsureHook();
    return world_.get();
}

void PhysicsWorld::EnsureHook() {
    if (hookId_ && Runtime::Get().HasHook(hookId_)) return;
    hookId_ = Runtime::Get().AddHook(Runtime::Phase::FixedStep, [] { PhysicsWorld::Get().Step(); });
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    if (!world_) return;
    world_->setGravity(ToBt(g));
    for (auto* s : bodies_) ApplyBodyProperties(*s);
}

void PhysicsWorld::Teardown() {
    for (auto* j : joints_) RemoveJoint(*j);
    for (auto* c : colliders_) RemoveStandalone(*c);
    for (auto* s : bodies_) RemoveBody(*s);
    if (hookId_) Runtime::Get().RemoveHook(hookId_);
    hookId_ = 0;
    triggerPairs_.clear();
    contactPairs_.clear();
    world_.reset();
    impl_.reset();
    structureDirty_ = true;
}

void PhysicsWorld::TeardownIfEmpty() {
    if (stepping_ || !world_) return;
    if (bodies_.empty() && colliders_.empty() && joints_.empty()) Teardown();
}

int PhysicsWorld::objectCount() const {
    return world_ ? world_->getNumCollisionObjects() : 0;
}

// ---- registration ----

void PhysicsWorld::Register(Rigidbody* rb) {
    auto& s = rb->state();
    if (s.registered) return;
    EnsureWorld();
    s.owner = rb;
    s.serial = nextSerial_++;
    s.registered = true;
    s.shapeDirty = true;
    s.tag = Tag{Tag::Kind::Body, &s, nullptr};
    bodies_.push_back(&s);
    structureDirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    auto& s = rb->state();
    if (!s.registered) return;
    RemoveBody(s);
    s.registered = false;
    std::erase(bodies_, &s);
    for (auto* c : colliders_)
        if (c->body == &s) {
            RemoveStandalone(*c);
            c->body = nullptr;
            c->tag.body = nullptr;
        }
    for (auto* j : joints_)
        if (j->a == &s || j->b == &s) {
            RemoveJoint(*j);
            j->a = j->b = nullptr;
        }
    structureDirty_ = true;
    TeardownIfEmpty();
}

void PhysicsWorld::Register(Collider* c) {
    auto& s = c->state();
    if (s.registered) return;
    EnsureWorld();
    s.owner = c;
    s.serial = nextSerial_++;
    s.registered = true;
    s.shapeDirty = true;
    s.body = nullptr;
    colliders_.push_back(&s);
    colliderBySerial_[s.serial] = &s;
    structureDirty_ = true;
}

void PhysicsWorld::Unregister(Collider* c) {
    auto& s = c->state();
    if (!s.registered) return;
    RemoveStandalone(s);
    if (s.body) s.body->shapeDirty = true;
    // A compound may still point at the shape until its body is rebuilt at the next sync.
    if (s.shape && impl_) impl_->retiredShapes.push_back(std::move(s.shape));
    s.shape.reset();
    s.body = nullptr;
    s.registered = false;
    std::erase(colliders_, &s);
    colliderBySerial_.erase(s.serial);
    DropPairsOf(s.serial);
    structureDirty_ = true;
    TeardownIfEmpty();
}

void PhysicsWorld::Register(Joint* j) {
    auto& s = j->state();
    if (s.registered) return;
    EnsureWorld();
    s.owner = j;
    s.serial = nextSerial_++;
    s.registered = true;
    joints_.push_back(&s);
}

void PhysicsWorld::Unregister(Joint* j) {
    auto& s = j->state();
    if (!s.registered) return;
    RemoveJoint(s);
    s.registered = false;
    s.a = s.b = nullptr;
    std::erase(joints_, &s);
    TeardownIfEmpty();
}

void PhysicsWorld::AddListener(PhysicsStepListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void PhysicsWorld::RemoveListener(PhysicsStepListener* l) {
    std::erase(listeners_, l);
}

void PhysicsWorld::MarkShapeDirty(Collider* c) {
    auto& s = c->state();
    if (!s.registered) return;
    s.shapeDirty = true;
    if (s.body) s.body->shapeDirty = true;
    structureDirty_ = true;  // a trigger flag change moves the collider in or out of its compound
}

void PhysicsWorld::RebuildJoint(Joint* j) {
    auto& s = j->state();
    if (s.registered) RemoveJoint(s);
}

void PhysicsWorld::DropPairsOf(uint64_t serial) {
    auto touches = [serial](const Pair& p) { return p.first == serial || p.second == serial; };
    std::erase_if(triggerPairs_, touches);
    std::erase_if(contactPairs_, touches);
}

// ---- building ----

PhysicsBodyState* PhysicsWorld::FindOwner(Collider* c) const {
    for (const GameObject* o = c->gameObject(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->state().registered) return &rb->state();
    return nullptr;
}

void PhysicsWorld::ResolveOwners() {
    for (auto* c : colliders_) {
        PhysicsBodyState* owner = FindOwner(c->owner);
        if (owner != c->body) {
            if (c->body) c->body->shapeDirty = true;
            if (owner) owner->shapeDirty = true;
            RemoveStandalone(*c);
            c->body = owner;
        }
        // Standalone objects must match what the collider is now.
        const bool standalone = c->owner->isTrigger() || !c->body;
        if (c->object && (!standalone || c->shapeDirty)) RemoveStandalone(*c);
        if (c->body && c->shapeDirty) c->body->shapeDirty = true;
        c->tag = Tag{c->owner->isTrigger() ? Tag::Kind::Trigger : Tag::Kind::Static, c->body, c};
    }
    structureDirty_ = false;
}

void PhysicsWorld::Sync() {
    if (!world_) return;
    if (structureDirty_) ResolveOwners();
    for (auto* s : bodies_)
        if (!s->body || s->shapeDirty) BuildBody(*s);
    for (auto* c : colliders_) {
        const bool standalone = c->owner->isTrigger() || !c->body;
        if (standalone && (!c->object || c->shapeDirty)) BuildStandalone(*c);
    }
    for (auto* j : joints_)
        if (!j->constraint) BuildJoint(*j);
    impl_->retiredShapes.clear();
}

void PhysicsWorld::BuildBody(PhysicsBodyState& s) {
    Rigidbody* rb = s.owner;
    Transform& t = rb->gameObject()->transform();
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();

    if (s.body && s.body->isInWorld()) world_->removeRigidBody(s.body.get());
    // The Bullet body keeps pointing at the old shape until setCollisionShape below.
    s.shape = nullptr;
    s.compound.reset();
    std::vector<PhysicsColliderState*> parts;
    for (auto* c : colliders_)
        if (c->body == &s && !c->owner->isTrigger()) parts.push_back(c);

    if (!s.comFixed) {
        if (rb->centerOfMassSet_) {
            s.com = rb->centerOfMass_;
            s.comFixed = true;
        } else if (!parts.empty()) {
            Vector3 sum(0.0f);
            float total = 0.0f;
            for (auto* c : parts) {
                Vector3 cp;
                Quaternion cr;
                ColliderWorldPose(c->owner, cp, cr);
                const float v =
                    std::max(1e-6f, Volume(c->owner->Describe(), c->owner->transform()->lossyScale()));
                sum += glm::inverse(rot) * (cp - pos) * v;
                total += v;
            }
            s.com = sum / total;
            s.comFixed = true;
        }
    }

    const btTransform comWorld(ToBt(rot), ToBt(pos + rot * s.com));
    const btTransform toLocal = comWorld.inverse();
    s.children.clear();
    bool mixedMaterials = false;
    std::vector<btTransform> offsets;
    offsets.reserve(parts.size());
    for (auto* c : parts) {
        if (!c->shape || c->shapeDirty) {
            if (c->shape) impl_->retiredShapes.push_back(std::move(c->shape));
            c->shape = MakeShape(c->owner->Describe(), c->owner->transform()->lossyScale());
            c->shapeDirty = false;
        }
        Vector3 cp;
        Quaternion cr;
        ColliderWorldPose(c->owner, cp, cr);
        offsets.push_back(toLocal * btTransform(ToBt(cr), ToBt(cp)));
        if (!s.children.empty() && (c->owner->friction() != s.children[0]->friction() ||
                                    c->owner->bounciness() != s.children[0]->bounciness()))
            mixedMaterials = true;
        s.children.push_back(c->owner);
    }
    const float mass = std::max(1e-3f, rb->mass_ + rb->carriedMass_);
    if (parts.size() == 1 && IsCentred(offsets[0])) {
        s.shape = parts[0]->shape.get();
    } else {
        s.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        for (size_t i = 0; i < parts.size(); ++i) s.compound->addChildShape(offsets[i], parts[i]->shape.get());
        if (parts.empty()) {
            if (!s.placeholder) s.placeholder = std::make_unique<btEmptyShape>();
            s.compound->addChildShape(btTransform::getIdentity(), s.placeholder.get());
        }
        s.shape = s.compound.get();
    }

    if (!s.body) {
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, s.shape, s.inertia);
        s.body = std::make_unique<btRigidBody>(ci);
        s.body->setUserPointer(&s.tag);
        // Bullet's defaults (0.8 m/s, 1 rad/s) put slowly hoisted or creeping bodies to sleep.
        s.body->setSleepingThresholds(0.1f, 0.1f);
        s.kinematicMode = false;
    } else {
        s.body->setCollisionShape(s.shape);
    }
    s.body->setWorldTransform(comWorld);
    s.body->setInterpolationWorldTransform(comWorld);
    const float friction = s.children.empty() ? 0.6f : s.children[0]->friction();
    const float restitution = s.children.empty() ? 0.0f : s.children[0]->bounciness();
    s.body->setFriction(friction);
    s.body->setRestitution(restitution);
    int flags = s.body->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (mixedMaterials) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    s.body->setCollisionFlags(flags);
    s.shapeDirty = false;
    CachePose(s, pos, rot);
    ApplyBodyProperties(s);  // adds the body to the world
}

void PhysicsWorld::ApplyBodyProperties(PhysicsBodyState& s) {
    btRigidBody* b = s.body.get();
    if (!b || !world_) return;
    Rigidbody* rb = s.owner;
    const bool kinematic = rb->isKinematic_ || rb->constraints_ == RigidbodyConstraints::FreezeAll;
    const bool wasKinematic = s.kinematicMode;
    const float mass = std::max(1e-3f, rb->mass_ + rb->carriedMass_);
    if (s.compound && !s.children.empty())
        s.compound->calculateLocalInertia(mass, s.inertia);
    else if (!s.children.empty())
        BoxInertiaOfBounds(*s.shape, mass, s.inertia);
    else
        s.inertia = btVector3(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a solid ball of half a metre
    if (b->isInWorld()) world_->removeRigidBody(b);
    if (kinematic) {
        b->setMassProps(0.0f, btVector3(0, 0, 0));
        // setMassProps(0) marks the body static; a kinematic body must stay in the moving list
        // so Bullet derives its velocity from its pose changes.
        int flags = b->getCollisionFlags();
        flags &= ~btCollisionObject::CF_STATIC_OBJECT;
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b->setCollisionFlags(flags);
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setMassProps(mass, s.inertia);
        if (wasKinematic) {
            b->forceActivationState(ACTIVE_TAG);
            // Released from a freeze: move on with the body it was lying on.
            const Vector3 p = FromBt(b->getCenterOfMassPosition());
            for (GameObject* o = rb->gameObject()->parent(); o; o = o->parent()) {
                auto* parent = o->GetComponent<Rigidbody>();
                if (!parent || !parent->state().body || parent->state().kinematicMode) continue;
                btRigidBody* pb = parent->state().body.get();
                b->setLinearVelocity(pb->getVelocityInLocalPoint(ToBt(p) - pb->getCenterOfMassPosition()));
                b->setAngularVelocity(pb->getAngularVelocity());
                break;
            }
        }
        b->activate(true);
    }
    s.kinematicMode = kinematic;
    b->setDamping(1.0f - std::exp(-std::max(0.0f, rb->drag_)),
                  1.0f - std::exp(-std::max(0.0f, rb->angularDrag_)));
    const uint32_t c = kinematic ? 0u : static_cast<uint32_t>(rb->constraints_);
    b->setLinearFactor(btVector3((c & FreezePositionX) ? 0 : 1, (c & FreezePositionY) ? 0 : 1,
                                 (c & FreezePositionZ) ? 0 : 1));
    b->setAngularFactor(btVector3((c & FreezeRotationX) ? 0 : 1, (c & FreezeRotationY) ? 0 : 1,
                                  (c & FreezeRotationZ) ? 0 : 1));
    b->updateInertiaTensor();
    if (rb->useGravity_)
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    using namespace physics_group;
    if (kinematic)
        world_->addRigidBody(b, kKinematic, kDynamic | kTrigger);
    else
        world_->addRigidBody(b, kDynamic, kDynamic | kStatic | kKinematic | kTrigger);
    b->setGravity(rb->useGravity_ && !kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
}

void PhysicsWorld::RemoveBody(PhysicsBodyState& s) {
    if (!s.body) return;
    for (auto* l : std::vector<PhysicsStepListener*>(listeners_)) l->OnBodyRemoved(s.body.get());
    for (auto* j : joints_)
        if (j->a == &s || j->b == &s) RemoveJoint(*j);
    if (world_ && s.body->isInWorld()) world_->removeRigidBody(s.body.get());
    s.body.reset();
    s.shape = nullptr;
    s.compound.reset();
    s.children.clear();
    s.shapeDirty = true;
    s.kinematicMode = false;
}

void PhysicsWorld::BuildStandalone(PhysicsColliderState& c) {
    RemoveStandalone(c);
    Collider* col = c.owner;
    if (!c.shape || c.shapeDirty) {
        if (c.shape) impl_->retiredShapes.push_back(std::move(c.shape));
        c.shape = MakeShape(col->Describe(), col->transform()->lossyScale());
        c.shapeDirty = false;
    }
    Vector3 pos;
    Quaternion rot;
    ColliderWorldPose(col, pos, rot);
    const btTransform pose(ToBt(rot), ToBt(pos));
    using namespace physics_group;
    if (col->isTrigger()) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(c.shape.get());
        obj->setWorldTransform(pose);
        obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                               btCollisionObject::CF_STATIC_OBJECT);
        obj->forceActivationState(DISABLE_DEACTIVATION);
        c.tag = Tag{Tag::Kind::Trigger, c.body, &c};
        obj->setUserPointer(&c.tag);
        world_->addCollisionObject(obj.get(), kTrigger, kDynamic | kStatic | kKinematic | kTrigger);
        c.object = std::move(obj);
    } else {
        btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, c.shape.get());
        auto body = std::make_unique<btRigidBody>(ci);
        body->setWorldTransform(pose);
        body->setFriction(col->friction());
        body->setRestitution(col->bounciness());
        c.tag = Tag{Tag::Kind::Static, nullptr, &c};
        body->setUserPointer(&c.tag);
        world_->addRigidBody(body.get(), kStatic, kDynamic | kTrigger);
        c.object = std::move(body);
    }
    c.cachedPos = pos;
    c.cachedRot = rot;
}

void PhysicsWorld::RemoveStandalone(PhysicsColliderState& c) {
    if (!c.object) return;
    if (world_) {
        if (auto* rb = btRigidBody::upcast(c.object.get())) {
            for (auto* l : std::vector<PhysicsStepListener*>(listeners_)) l->OnBodyRemoved(rb);
            world_->removeRigidBody(rb);
        } else {
            world_->removeCollisionObject(c.object.get());
        }
    }
    c.object.reset();
}

void PhysicsWorld::BuildJoint(PhysicsJointState& j) {
    Joint* joint = j.owner;
    auto* own = joint->GetComponent<Rigidbody>();
    if (!own || !own->state().registered || !own->state().body) return;
    Rigidbody* other = joint->connectedBody();
    if (other && (!other->state().registered || !other->state().body)) return;
    j.a = &own->state();
    j.b = other ? &other->state() : nullptr;

    const Transform& t = *joint->transform();
    const Vector3 anchorWorld = t.TransformPoint(joint->anchor());
    const Vector3 axisLocal =
        glm::length(joint->axis()) > 1e-6f ? glm::normalize(joint->axis()) : math::Right;
    // The joint frame's X axis is the joint axis.
    const Quaternion frameRot = t.rotation() * glm::rotation(math::Right, axisLocal);
    const btTransform frameWorld(ToBt(frameRot), ToBt(anchorWorld));
    j.frameA = j.a->body->getCenterOfMassTransform().inverse() * frameWorld;
    btTransform frameOnB = frameWorld;
    if (!joint->autoConfigureConnectedAnchor()) {
        const Vector3 p =
            other ? other->transform()->TransformPoint(joint->connectedAnchor()) : joint->connectedAnchor();
        frameOnB.setOrigin(ToBt(p));
    }
    j.frameB = j.b ? j.b->body->getCenterOfMassTransform().inverse() * frameOnB : frameOnB;
    joint->BuildConstraint(j);
    if (!j.constraint) return;
    j.constraint->setOverrideNumSolverIterations(50);
    world_->addConstraint(j.constraint.get(), true);
    j.a->body->activate(true);
    if (j.b) j.b->body->activate(true);
}

void PhysicsWorld::RemoveJoint(PhysicsJointState& j) {
    if (!j.constraint) return;
    if (world_) world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
}

btRigidBody* PhysicsWorld::BodyOf(Rigidbody* rb) {
    if (!rb || !rb->state().registered) return nullptr;
    if (!rb->state().body || rb->state().shapeDirty || structureDirty_) Sync();
    return rb->state().body.get();
}

void PhysicsWorld::TeleportToTransform(PhysicsBodyState& s) {
    if (!s.body) return;
    const Transform& t = s.owner->gameObject()->transform();
    const Vector3 p = t.position();
    const Quaternion r = t.rotation();
    const btTransform pose(ToBt(r), ToBt(p + r * s.com));
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    if (world_ && s.body->getBroadphaseHandle()) {
        world_->updateSingleAabb(s.body.get());
        // Contact points from the old place would push the body on the first step.
        world_->getPairCache()->cleanProxyFromPairs(s.body->getBroadphaseHandle(), world_->getDispatcher());
    }
    s.body->activate(true);
    CachePose(s, p, r);
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    const Tag* tag = object ? TagOf(object) : nullptr;
    if (!tag) return nullptr;
    if (tag->kind != Tag::Kind::Body) return tag->collider ? tag->collider->owner : nullptr;
    const auto& children = tag->body->children;
    if (children.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return children[0];
    return children[childIndex];
}

// ---- stepping ----

// Moves a trigger or static collider's object to its Transform's pose, if that changed.
void PhysicsWorld::FollowTransform(PhysicsColliderState& c) {
    Vector3 p;
    Quaternion r;
    ColliderWorldPose(c.owner, p, r);
    if (p == c.cachedPos && r == c.cachedRot) return;
    c.object->setWorldTransform(btTransform(ToBt(r), ToBt(p)));
    world_->updateSingleAabb(c.object.get());
    c.cachedPos = p;
    c.cachedRot = r;
}

void PhysicsWorld::PreStepPoses() {
    for (auto* s : bodies_) {
        if (!s->body) continue;
        const Transform& t = s->owner->gameObject()->transform();
        const Vector3 p = t.position();
        const Quaternion r = t.rotation();
        const bool moved = p != s->cachedPos || r != s->cachedRot;
        if (s->kinematicMode && !(moved && MovedByPlainParent(*s))) {
            // A rider set to a new place on its carrier: its overlaps with the carrier's
            // triggers are tested again (NearCallback keeps them otherwise).
            if (moved && s->body->getBroadphaseHandle() && MovedOnCarrier(*s))
                world_->getPairCache()->cleanProxyFromPairs(s->body->getBroadphaseHandle(), world_->getDispatcher());
            s->body->setWorldTransform(btTransform(ToBt(r), ToBt(p + r * s->com)));
            CachePose(*s, p, r);
        } else if (moved) {
            TeleportToTransform(*s);  // the game (or a parent's move) set the Transform
        }
    }
    for (auto* c : colliders_)
        if (c->object) FollowTransform(*c);
}

void PhysicsWorld::PostStepPoses() {
    // Parents first, so a dynamic child is written relative to its parent's new pose.
    std::vector<PhysicsBodyState*>& order = scratch_.order;
    order.clear();
    for (auto* s : bodies_)
        if (s->body) {
            s->depth = Depth(s->owner->gameObject());
            order.push_back(s);
        }
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    for (auto* s : order) {
        if (s->kinematicMode) continue;
        const btTransform& w = s->body->getWorldTransform();
        const Quaternion r = FromBt(w.getRotation());
        s->owner->gameObject()->transform().SetPositionAndRotation(FromBt(w.getOrigin()) - r * s->com, r);
    }
    for (auto* s : order) {
        const Transform& t = s->owner->gameObject()->transform();
        const Vector3 p = t.position();
        const Quaternion r = t.rotation();
        if (s->kinematicMode) {
            // A kinematic child follows its parent's new pose now, so it never lags a step.
            s->body->setWorldTransform(btTransform(ToBt(r), ToBt(p + r * s->com)));
            world_->updateSingleAabb(s->body.get());
        }
        CachePose(*s, p, r);
    }
    // Only triggers that ride on a body can have moved during the step.
    for (auto* c : colliders_)
        if (c->object && c->body) FollowTransform(*c);
}

void PhysicsWorld::Step() {
    if (!world_ || stepping_) return;
    stepping_ = true;
    Sync();
    PreStepPoses();
    for (auto* j : joints_)
        if (j->constraint) j->owner->RefreshConstraint(*j);
    // A listener may add or remove listeners while it is called: walk a copy.
    scratch_.listeners = listeners_;
    for (auto* l : scratch_.listeners) l->PreStep(kStep);
    // Which objects have the pose the last narrow phase saw (NearCallback). Bullet tests pairs at
    // the poses the bodies have now, before it integrates them.
    auto see = [](const btCollisionObject& o, Tag& tag) {
        const btTransform& t = o.getWorldTransform();
        tag.still = tag.seenValid && t == tag.seen;
        tag.seen = t;
        tag.seenValid = true;
    };
    for (auto* b : bodies_)
        if (b->body) see(*b->body, b->tag);
    for (auto* c : colliders_)
        if (c->object) see(*c->object, c->tag);
    world_->stepSimulation(kStep, 0, kStep);
    ++steps_;
    PostStepPoses();
    scratch_.listeners = listeners_;
    for (auto* l : scratch_.listeners) l->PostStep(kStep);
    CollectAndDeliverEvents();
    stepping_ = false;
    TeardownIfEmpty();
}

void PhysicsWorld::CollectAndDeliverEvents() {
    // The pair lists live in scratch_ and keep their capacity, so a step allocates nothing here.
    std::vector<Pair>& triggers = scratch_.triggers;
    std::vector<Pair>& contacts = scratch_.contacts;
    triggers.clear();
    contacts.clear();
    btDispatcher* d = world_->getDispatcher();
    const int n = d->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const Tag* t0 = TagOf(m->getBody0());
        const Tag* t1 = TagOf(m->getBody1());
        if (!t0 || !t1) continue;
        const bool trigger = t0->kind == Tag::Kind::Trigger || t1->kind == Tag::Kind::Trigger;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet keeps points up to a small distance apart; a trigger wants real overlap.
            if (trigger && pt.getDistance() > 0.0f) continue;
            Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const uint64_t s0 = c0->state().serial, s1 = c1->state().serial;
            (trigger ? triggers : contacts).emplace_back(std::min(s0, s1), std::max(s0, s1));
        }
    }
    auto normalise = [](std::vector<Pair>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    normalise(triggers);
    normalise(contacts);

    std::vector<Pair>& exits = scratch_.exits;
    std::vector<Pair>& enters = scratch_.enters;
    std::vector<Pair>& stays = scratch_.stays;
    std::vector<Pair>& touches = scratch_.touches;
    exits.clear();
    enters.clear();
    stays.clear();
    touches.clear();
    std::set_difference(triggerPairs_.begin(), triggerPairs_.end(), triggers.begin(), triggers.end(),
                        std::back_inserter(exits));
    std::set_difference(triggers.begin(), triggers.end(), triggerPairs_.begin(), triggerPairs_.end(),
                        std::back_inserter(enters));
    std::set_intersection(triggers.begin(), triggers.end(), triggerPairs_.begin(), triggerPairs_.end(),
                          std::back_inserter(stays));
    std::set_difference(contacts.begin(), contacts.end(), contactPairs_.begin(), contactPairs_.end(),
                        std::back_inserter(touches));
    triggerPairs_.swap(triggers);
    contactPairs_.swap(contacts);

    auto find = [this](uint64_t serial) -> Collider* {
        auto it = colliderBySerial_.find(serial);
        return it == colliderBySerial_.end() ? nullptr : it->second->owner;
    };
    using Send = void (Lifecycle::*)(GameObject*, Collider*);
    auto deliver = [&](const std::vector<Pair>& pairs, Send send) {
        for (const Pair& p : pairs) {
            // Handlers may disable or destroy colliders: look both up again before each call.
            Collider* a = find(p.first);
            Collider* b = find(p.second);
            if (!a || !b) continue;
            (Lifecycle::Get().*send)(a->gameObject(), b);
            a = find(p.first);
            b = find(p.second);
            if (!a || !b) continue;
            (Lifecycle::Get().*send)(b->gameObject(), a);
        }
    };
    deliver(exits, &Lifecycle::SendTriggerExit);
    deliver(enters, &Lifecycle::SendTriggerEnter);
    deliver(stays, &Lifecycle::SendTriggerStay);
    deliver(touches, &Lifecycle::SendCollisionEnter);
}

// ---- queries ----

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, QueryTriggerInteraction triggers, const Rigidbody* ignore) {
    if (!world_ || glm::length(direction) < 1e-9f || !(maxDistance > 0.0f)) return false;
    Sync();
    const float length = std::min(maxDistance, 1e6f);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + glm::normalize(direction) * length);
    const bool ignoreTriggers = triggers == QueryTriggerInteraction::Ignore;
    RayCastHit cast;
    if (!CastRay(
            *world_, from, to,
            [ignoreTriggers, ignore](const btCollisionObject* o) {
                if (ignoreTriggers && !o->hasContactResponse()) return false;
                if (!ignore) return true;
                const Tag* tag = TagOf(o);
                return !(tag && tag->body && tag->body->owner == ignore);
            },
            cast))
        return false;
    if (hit) {
        hit->point = FromBt(from.lerp(to, cast.fraction));
        hit->normal = FromBt(cast.normal.normalized());
        hit->distance = static_cast<float>(cast.fraction) * length;
        hit->collider = ColliderOf(cast.object, cast.childIndex);
        const Tag* tag = TagOf(cast.object);
        hit->rigidbody = tag && tag->body ? tag->body->owner : nullptr;
    }
    return true;
}
