#pragma once
// Engine-internal (includes Bullet): ray queries against the world.
#include <btBulletCollisionCommon.h>

#include <functional>

struct RayCastHit {
    const btCollisionObject* object = nullptr;
    int childIndex = -1;  // compound child that was hit, -1 for a plain shape
    btScalar fraction = 1;
    btVector3 normal{0, 1, 0};
};

// The closest hit from `from` to `to` among objects the filter accepts. Boxes and spheres are
// intersected exactly: Bullet's iterative convex ray cast misses large boxes (a road or the
// ground) by decimetres, which let wheels sink or float. Other shapes use Bullet's test.
// A ray that starts inside a box or sphere does not hit it.
bool CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             const std::function<bool(const btCollisionObject*)>& accept, RayCastHit& hit);
