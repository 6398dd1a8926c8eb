/*
 * Finds the closest hit of a line segment against the collision objects of a Bullet world. CastRay
 * clears the result and hands a Traversal to the broadphase, which calls process for objects whose
 * bounds the ray may cross. There the caller's filter runs first, then a compound is split into
 * its children, and RayShape solves boxes and spheres directly and leaves shapes without a case of
 * their own to Bullet. Hits are fractions of the segment, 0 at its start and 1 at its end, and
 * Offer keeps the smallest.
 */
#include "platform/physics/RayCast.h"

#include <cmath>

namespace {

// Works in the box's own frame, narrowing the interval tmin..tmax axis by axis to the part of the
// segment between both faces. With half extent 1 and a ray from x = -3 to x = 1, t1 is 0.5 and t2
// is 1, so it enters at 0.5 through the low face with normal -x.
bool RayBox(const btTransform& pose, const btBoxShape& box, const btVector3& from, const btVector3& to,
            btScalar& t, btVector3& normal) {
    const btTransform inv = pose.inverse();
    const btVector3 o = inv * from;
    const btVector3 d = inv.getBasis() * (to - from);
    const btVector3 h = box.getHalfExtentsWithMargin();
    btScalar tmin = 0, tmax = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Almost parallel to these two faces, so instead of dividing by a tiny d[i], only the
        // start position decides.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        btScalar t1 = (-h[i] - o[i]) / d[i];
        btScalar t2 = (h[i] - o[i]) / d[i];
        btScalar s = -1;
        if (t1 > t2) std::swap(t1, t2), s = 1;
        // The last axis to raise tmin is the face the ray enters by, hence the one that gives the
        // normal.
        if (t1 > tmin) tmin = t1, axis = i, sign = s;
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;  // starts inside
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    t = tmin;
    normal = pose.getBasis() * n;
    return true;
}

bool RaySphere(const btTransform& pose, btScalar radius, const btVector3& from, const btVector3& to,
               btScalar& t, btVector3& normal) {
    const btVector3 d = to - from;
    const btVector3 m = from - pose.getOrigin();
    const btScalar a = d.dot(d);
    const btScalar b = m.dot(d);
    const btScalar c = m.dot(m) - radius * radius;
    if (c < 0 || a <= 0) return false;  // starts inside
    const btScalar disc = b * b - a * c;
    // b is half the usual linear coefficient, so the factors 4 and 2 drop out. For radius 1 and a
    // ray from x = -3 to x = 1, a = 16, b = -12, c = 8, disc = 16 and root = 0.5.
    if (disc < 0) return false;
    const btScalar root = (-b - std::sqrt(disc)) / a;
    if (root < 0 || root > 1) return false;
    t = root;
    normal = (m + d * root).normalized();
    return true;
}

// One shape at `pose`; false when missed or farther than `best`.
bool RayShape(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose,
              const btVector3& from, const btVector3& to, btScalar& t, btVector3& normal) {
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return RayBox(pose, *static_cast<const btBoxShape*>(shape), from, to, t, normal);
        case SPHERE_SHAPE_PROXYTYPE:
            return RaySphere(pose, static_cast<const btSphereShape*>(shape)->getRadius(), from, to, t,
                             normal);
        case EMPTY_SHAPE_PROXYTYPE:
            return false;
        default: {
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to),
                                            const_cast<btCollisionObject*>(object), shape, pose, cb);
            if (!cb.hasHit()) return false;
            t = cb.m_closestHitFraction;
            normal = cb.m_hitNormalWorld;
            return true;
        }
    }
}

struct Traversal : btBroadphaseRayCallback {
    Traversal(const btVector3& from, const btVector3& to,
              const std::function<bool(const btCollisionObject*)>& accept, RayCastHit& hit)
        : from_(from), to_(to), accept_(accept), hit_(hit) {
        btVector3 dir = to - from;
        length_ = dir.length();
        dir /= length_;
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length_;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!accept_(object)) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        btScalar t;
        btVector3 n;
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                if (RayShape(object, compound->getChildShape(i), pose * compound->getChildTransform(i), from_,
                             to_, t, n))
                    Offer(object, i, t, n);
        } else if (RayShape(object, shape, pose, from_, to_, t, n)) {
            // Child index -1 marks a hit on a plain shape rather than on a compound's child.
            Offer(object, -1, t, n);
        }
        return true;
    }

    void Offer(const btCollisionObject* object, int child, btScalar t, const btVector3& n) {
        // On equal fractions the hit found first stays.
        if (hit_.object && t >= hit_.fraction) return;
        hit_.object = object;
        hit_.childIndex = child;
        hit_.fraction = t;
        hit_.normal = n;
        // The limit is a distance along the normalised direction, not a fraction: 0.5 of a 4 unit
        // ray gives 2.
        m_lambda_max = t * length_;
    }

    btVector3 from_, to_;
    btScalar length_ = 0;
    const std::function<bool(const btCollisionObject*)>& accept_;
    RayCastHit& hit_;
};

}  // namespace

bool CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             const std::function<bool(const btCollisionObject*)>& accept, RayCastHit& hit) {
    hit = RayCastHit{};
    // A zero-length ray must stop here, since Traversal divides by the length.
    if ((to - from).length2() <= 0) return false;
    Traversal traversal(from, to, accept, hit);
    world.getBroadphase()->rayTest(from, to, traversal);
    return hit.object != nullptr;
}
