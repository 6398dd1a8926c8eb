#include "platform/render/ProceduralIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/runtime/Math.h"

namespace {
using Picture = SpriteLibrary::Picture;

// Fills a picture from a function giving, for a point in 0..1 square coordinates (y down), a
// colour and a signed distance to the shape's edge (negative inside) in the same units.
Picture Paint(int size, const std::function<Vector4(Vector2, float* distance)>& shade) {
    Picture p;
    p.width = p.height = size;
    p.rgba.resize(static_cast<size_t>(size) * size * 4);
    const float pixel = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vector2 uv((static_cast<float>(x) + 0.5f) * pixel, (static_cast<float>(y) + 0.5f) * pixel);
            float d = 1.0f;
            Vector4 c = shade(uv, &d);
            c.a *= std::clamp(0.5f - d / pixel, 0.0f, 1.0f);  // one pixel of soft edge
            uint8_t* out = &p.rgba[(static_cast<size_t>(y) * size + x) * 4];
            for (int k = 0; k < 4; ++k)
                out[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
        }
    return p;
}

float Disc(Vector2 p, Vector2 c, float r) {
    return glm::length(p - c) - r;
}

float Box(Vector2 p, Vector2 c, Vector2 half) {
    const Vector2 d = glm::abs(p - c) - half;
    return glm::length(glm::max(d, Vector2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

// Signed distance to a triangle (a, b, c), negative inside.
float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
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
}  // namespace

Picture ProceduralIcons::Coin(int size) {
    return Paint(size, [](Vector2 p, float* d) {
        const Vector2 c(0.5f);
        *d = Disc(p, c, 0.46f);
        const float r = glm::length(p - c);
        Vector4 gold(0.98f, 0.78f, 0.20f, 1.0f);
        if (r > 0.38f) gold = Vector4(0.85f, 0.58f, 0.10f, 1.0f);  // rim
        // A raised bar in the middle, lit from the top-left.
        if (Box(p, c, Vector2(0.06f, 0.2f)) < 0.0f) gold = Vector4(1.0f, 0.92f, 0.55f, 1.0f);
        return gold;
    });
}

Picture ProceduralIcons::Skip(int size) {
    return Paint(size, [](Vector2 p, float* d) {
        *d = Disc(p, Vector2(0.5f), 0.46f);
        const float arrows = std::min(Triangle(p, {0.25f, 0.3f}, {0.5f, 0.5f}, {0.25f, 0.7f}),
                                      Triangle(p, {0.5f, 0.3f}, {0.75f, 0.5f}, {0.5f, 0.7f}));
        return arrows < 0.0f ? Vector4(1.0f) : Vector4(0.20f, 0.55f, 0.95f, 1.0f);
    });
}

Picture ProceduralIcons::Storage(int size) {
    return Paint(size, [](Vector2 p, float* d) {
        *d = Box(p, Vector2(0.5f, 0.55f), Vector2(0.38f, 0.33f));
        const bool lid = p.y < 0.36f;
        const bool slat = std::abs(p.y - 0.6f) < 0.03f || std::abs(p.x - 0.5f) < 0.03f;
        if (slat) return Vector4(0.45f, 0.28f, 0.12f, 1.0f);
        return lid ? Vector4(0.80f, 0.56f, 0.30f, 1.0f) : Vector4(0.70f, 0.46f, 0.22f, 1.0f);
    });
}

Picture ProceduralIcons::Arrow(int direction, int size) {
    return Paint(size, [direction](Vector2 p, float* d) {
        // Drawn pointing right, then the lookup point is turned for the other directions.
        Vector2 q = p - Vector2(0.5f);
        for (int i = 0; i < direction; ++i) q = Vector2(q.y, -q.x);
        q += Vector2(0.5f);
        *d = std::min(Triangle(q, {0.5f, 0.15f}, {0.9f, 0.5f}, {0.5f, 0.85f}),
                      Box(q, {0.3f, 0.5f}, {0.2f, 0.13f}));
        return Vector4(1.0f);
    });
}

Picture ProceduralIcons::Circle(int size) {
    return Paint(size, [](Vector2 p, float* d) {
        *d = Disc(p, Vector2(0.5f), 0.48f);
        return Vector4(1.0f);
    });
}

Picture ProceduralIcons::White() {
    Picture p;
    p.width = p.height = 4;
    p.rgba.assign(4 * 4 * 4, 255);
    return p;
}
