/*
 * Describes the hull by unscaled points; MakeShape applies the object's scale.
 */
#include "platform/physics/ConvexCollider.h"

ColliderShape ConvexCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Convex;
    s.center = center();
    s.points = points_;
    return s;
}
