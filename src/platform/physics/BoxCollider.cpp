/*
 * Packs the box's centre and full size into a ColliderShape.
 */
#include "platform/physics/BoxCollider.h"

ColliderShape BoxCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center();
    s.size = size_;
    return s;
}
