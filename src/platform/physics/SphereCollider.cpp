/*
 * Reports centre and radius as stored, without applying any scale.
 */
#include "platform/physics/SphereCollider.h"

ColliderShape SphereCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center();
    s.radius = radius_;
    return s;
}
