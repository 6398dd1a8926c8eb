/*
 * Draws the resource icons in code and puts them in the sprite library. Each recipe function
 * returns a list of shapes, and a shape is a signed distance function plus a grey level. Paint
 * samples the list at every pixel centre, blends the shapes in list order and returns an RGBA
 * picture. RegisterResourceIcons pairs each resource type with its recipe and skips the painting
 * when the name is already taken.
 */
#include "content/scenes/ResourceIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/GameTypes.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/Math.h"

namespace {

using Picture = SpriteLibrary::Picture;
constexpr int kSize = 96;

struct Shape {
    std::function<float(Vector2)> distance;  // signed, negative inside, in 0..1 units
    float shade;                             // grey level; the image's colour tints it
};

float Disc(Vector2 p, Vector2 c, float r) {
    return glm::length(p - c) - r;
}

// The half size is shrunk by `round` first and the result is lowered by `round` last, so rounding
// the corners does not grow the box. With half width 0.36 and round 0.03, a point on the middle of
// the right edge has d.x = 0.03, and 0.03 - 0.03 gives 0, still exactly on the outline.
float Box(Vector2 p, Vector2 c, Vector2 half, float round = 0.0f) {
    const Vector2 d = glm::abs(p - c) - half + Vector2(round);
    return glm::length(glm::max(d, Vector2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - round;
}

// Later shapes paint over earlier ones, with one pixel of soft edge.
Picture Paint(const std::vector<Shape>& shapes) {
    Picture p;
    p.width = p.height = kSize;
    p.rgba.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
    const float pixel = 1.0f / kSize;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Vector2 uv((x + 0.5f) * pixel, (y + 0.5f) * pixel);
            float grey = 0.0f, alpha = 0.0f;
            for (const Shape& s : shapes) {
                // Distance in pixels becomes coverage: half a pixel inside gives 1, on the outline
                // 0.5, half a pixel outside 0.
                const float a = std::clamp(0.5f - s.distance(uv) / pixel, 0.0f, 1.0f);
                // `grey` is kept multiplied by its coverage, in step with `alpha`; that is why it
                // is divided by alpha below.
                grey = grey * (1.0f - a) + s.shade * a;
                alpha = alpha + a * (1.0f - alpha);
            }
            uint8_t* out = &p.rgba[(static_cast<size_t>(y) * kSize + x) * 4];
            // Undoes the multiplication so soft edges keep the shape's own shade. One shape of
            // shade 1.0 at half coverage has grey 0.5 and alpha 0.5, and is stored as grey 255
            // with alpha 128. The 1e-3 floor avoids dividing by zero where nothing was painted.
            const auto g = static_cast<uint8_t>(
                std::lround(std::clamp(grey / std::max(alpha, 1e-3f), 0.0f, 1.0f) * 255));
            out[0] = out[1] = out[2] = g;
            out[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    return p;
}

std::vector<Shape> Logs() {
    std::vector<Shape> s;
    for (Vector2 c : {Vector2(0.3f, 0.68f), Vector2(0.7f, 0.68f), Vector2(0.5f, 0.34f)}) {
        s.push_back({[c](Vector2 p) { return Disc(p, c, 0.2f); }, 1.0f});
        // Taking the absolute distance turns the disc into a ring, here from radius 0.095 to
        // 0.125.
        s.push_back({[c](Vector2 p) { return std::abs(Disc(p, c, 0.11f)) - 0.015f; }, 0.7f});
    }
    return s;
}

std::vector<Shape> Planks() {
    std::vector<Shape> s;
    for (float y : {0.3f, 0.5f, 0.7f})
        s.push_back({[y](Vector2 p) { return Box(p, {0.5f, y}, {0.4f, 0.08f}, 0.02f); }, 1.0f});
    for (float y : {0.3f, 0.5f, 0.7f})
        s.push_back({[y](Vector2 p) { return Box(p, {0.5f, y}, {0.3f, 0.008f}); }, 0.75f});
    return s;
}

std::vector<Shape> Lumps(float spots) {
    std::vector<Shape> s;
    const Vector2 centres[] = {{0.32f, 0.66f}, {0.68f, 0.68f}, {0.5f, 0.38f}, {0.5f, 0.72f}};
    const float radii[] = {0.2f, 0.18f, 0.22f, 0.14f};
    for (int i = 0; i < 4; ++i) {
        const Vector2 c = centres[i];
        const float r = radii[i];
        // Each lump is a little darker than the one before, from 1.0 down to 0.76, so overlapping
        // lumps stay distinct. A spot is pushed right after its own lump, so a later lump can
        // cover it.
        s.push_back({[c, r](Vector2 p) { return Disc(p, c, r); }, 1.0f - 0.08f * i});
        if (spots > 0.0f)
            s.push_back(
                {[c, r](Vector2 p) { return Disc(p, c + Vector2(0.05f, -0.05f), r * 0.25f); }, spots});
    }
    return s;
}

std::vector<Shape> Iron() {
    std::vector<Shape> s;
    s.push_back({[](Vector2 p) { return Box(p, {0.5f, 0.68f}, {0.36f, 0.12f}, 0.03f); }, 0.85f});
    s.push_back({[](Vector2 p) { return Box(p, {0.5f, 0.38f}, {0.26f, 0.12f}, 0.03f); }, 1.0f});
    return s;
}

}  // namespace

void RegisterResourceIcons() {
    SpriteLibrary& library = SpriteLibrary::Current();
    auto add = [&library](ResourceType type, const std::vector<Shape>& shapes) {
        const std::string name = "resource_" + EnumLowerName(type);
        if (!library.Find(name)) library.Register(name, Paint(shapes));
    };
    add(ResourceType::Logs, Logs());
    add(ResourceType::Planks, Planks());
    add(ResourceType::Coal, Lumps(0.0f));
    add(ResourceType::Ore, Lumps(0.55f));
    add(ResourceType::Iron, Iron());
}
