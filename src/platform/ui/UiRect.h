#pragma once
#include <algorithm>

#include "platform/runtime/Math.h"

// An axis-aligned rectangle of the interface: (x, y) is its lower-left corner. Interface space
// follows the editor tools the screens were designed with: origin at the lower-left corner of
// the screen, x to the right, y upwards; in canvas reference pixels or in screen pixels depending
// on where it comes from.
struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr UiRect() = default;
    constexpr UiRect(float x0, float y0, float w, float h) : x(x0), y(y0), width(w), height(h) {}
    static UiRect MinMax(Vector2 min, Vector2 max) {
        return UiRect(min.x, min.y, max.x - min.x, max.y - min.y);
    }

    Vector2 min() const { return Vector2(x, y); }
    Vector2 max() const { return Vector2(x + width, y + height); }
    Vector2 size() const { return Vector2(width, height); }
    Vector2 center() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }
    // Half-open on the far edges, so two rectangles that touch never both hold a point.
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    UiRect Scaled(float s) const { return UiRect(x * s, y * s, width * s, height * s); }
    UiRect Intersect(const UiRect& o) const {
        const Vector2 lo = glm::max(min(), o.min());
        const Vector2 hi = glm::max(lo, glm::min(max(), o.max()));
        return MinMax(lo, hi);
    }
    bool operator==(const UiRect&) const = default;
};
