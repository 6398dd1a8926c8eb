/*
 * Fills a capsule ColliderShape from the stored centre, radius, total height and axis.
 */
#include "platform/physics/CapsuleCollider.h"

ColliderShape CapsuleCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center();
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}
