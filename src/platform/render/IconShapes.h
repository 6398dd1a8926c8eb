#pragma once
#include <algorithm>
#include <cmath>

#include "platform/runtime/Math.h"

// Signed distances to the simple shapes the procedural icons are drawn from: negative inside,
// in the units of the point (0..1 picture coordinates or pixels, y down). The painters turn them
// into coverage with one pixel of soft edge, so any change to a formula here changes the pixels
// of every generated icon.
namespace iconshapes {

inline float Disc(Vector2 p, Vector2 c, float r) {
    return glm::length(p - c) - r;
}

// An axis-aligned box around `c`, `half` its half-size.
inline float Box(Vector2 p, Vector2 c, Vector2 half) {
    const Vector2 d = glm::abs(p - c) - half;
    return glm::length(glm::max(d, Vector2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

// The triangle (a, b, c), in either winding.
inline float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto edge = [&](Vector2 e0, Vector2 e1) {
        const Vector2 e = e1 - e0, w = p - e0;
        const Vector2 q = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        return glm::dot(q, q);
    };
    const float d = std::sqrt(std::min({edge(a, b), edge(b, c), edge(c, a)}));
    auto side = [&](Vector2 e0, Vector2 e1) {
        return (e1.x - e0.x) * (p.y - e0.y) - (e1.y - e0.y) * (p.x - e0.x);
    };
    const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    return inside ? -d : d;
}

// The segment a..b thickened by r: a capsule, or a bar of half-width r with round ends.
inline float Capsule(Vector2 p, Vector2 a, Vector2 b, float r) {
    const Vector2 ab = b - a, ap = p - a;
    const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(ap - ab * t) - r;
}

}  // namespace iconshapes
