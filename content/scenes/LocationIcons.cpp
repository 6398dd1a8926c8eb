#include "content/scenes/LocationIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/render/IconShapes.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/Math.h"

namespace {

using Picture = SpriteLibrary::Picture;
constexpr int kSize = 96;
// Signed distance in 0..1 units (y down), negative inside.
using Shape = std::function<float(Vector2)>;

using iconshapes::Disc;
using iconshapes::Triangle;

// The icons here place their boxes by corners.
float Box(Vector2 p, Vector2 min, Vector2 max) {
    return iconshapes::Box(p, (min + max) * 0.5f, (max - min) * 0.5f);
}

float Ring(Vector2 p, Vector2 c, float r, float width) {
    return std::abs(glm::length(p - c) - r) - width * 0.5f;
}

// White where the shape is, one pixel of soft edge.
Picture Paint(const Shape& shape) {
    Picture p;
    p.width = p.height = kSize;
    p.rgba.assign(static_cast<size_t>(kSize) * kSize * 4, 255);
    const float pixel = 1.0f / kSize;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float d = shape(Vector2((x + 0.5f) * pixel, (y + 0.5f) * pixel));
            p.rgba[(static_cast<size_t>(y) * kSize + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(std::clamp(0.5f - d / pixel, 0.0f, 1.0f) * 255));
        }
    return p;
}

float Truck(Vector2 p) {
    float d = std::min({Box(p, {0.06f, 0.22f}, {0.6f, 0.7f}), Box(p, {0.64f, 0.36f}, {0.94f, 0.7f}),
                        Disc(p, {0.24f, 0.76f}, 0.1f), Disc(p, {0.78f, 0.76f}, 0.1f)});
    return std::max(d, -Box(p, {0.7f, 0.42f}, {0.88f, 0.54f}));  // the cab's window
}

float Crane(Vector2 p) {
    return std::min({Box(p, {0.26f, 0.12f}, {0.36f, 0.88f}),    // tower
                     Box(p, {0.08f, 0.14f}, {0.94f, 0.22f}),    // jib
                     Box(p, {0.14f, 0.84f}, {0.5f, 0.92f}),     // foot
                     Box(p, {0.745f, 0.22f}, {0.775f, 0.56f}),  // rope
                     Box(p, {0.69f, 0.56f}, {0.83f, 0.66f})});  // hook block
}

float Hook(Vector2 p, bool closed) {
    const Vector2 c(0.5f, 0.64f);
    float ring = Ring(p, c, 0.2f, 0.08f);
    // An open hook leaves its upper right quarter out, the way a load goes in.
    if (!closed) ring = std::max(ring, -std::min(Box(p, {0.5f, 0.3f}, {0.8f, 0.64f}), 1.0f));
    return std::min({ring, Box(p, {0.46f, 0.08f}, {0.54f, 0.46f}), Box(p, {0.38f, 0.06f}, {0.62f, 0.14f})});
}

float Video(Vector2 p) {
    const float frame = Box(p, {0.08f, 0.2f}, {0.92f, 0.8f}) - 0.04f;
    return std::max(frame, -Triangle(p, {0.4f, 0.34f}, {0.68f, 0.5f}, {0.4f, 0.66f}));
}

float Lock(Vector2 p) {
    float shackle = Ring(p, {0.5f, 0.44f}, 0.18f, 0.08f);
    shackle = std::max(shackle, p.y - 0.46f);
    return std::min(shackle, Box(p, {0.24f, 0.44f}, {0.76f, 0.88f}));
}

// Three quarters of a turn with an arrowhead at its end, drawn counter-clockwise; `clockwise`
// mirrors it.
float Rotate(Vector2 p, bool clockwise) {
    if (clockwise) p.x = 1.0f - p.x;
    const Vector2 c(0.5f, 0.54f);
    const Vector2 q = p - c;
    float arc = Ring(p, c, 0.28f, 0.1f);
    // Leave out the upper left quarter.
    if (q.x < 0.0f && q.y < 0.0f) arc = std::max(arc, std::min(-q.x, -q.y));
    const float head = Triangle(p, {0.5f, 0.1f}, {0.5f, 0.42f}, {0.26f, 0.26f});
    return std::min(arc, head);
}

}  // namespace

void RegisterLocationIcons() {
    SpriteLibrary& library = SpriteLibrary::Current();
    auto add = [&library](const char* name, const Shape& shape) {
        if (!library.Find(name)) library.Register(name, Paint(shape));
    };
    add("icon_truck", Truck);
    add("icon_crane", Crane);
    add("icon_hook_open", [](Vector2 p) { return Hook(p, false); });
    add("icon_hook_closed", [](Vector2 p) { return Hook(p, true); });
    add("icon_video", Video);
    add("icon_lock", Lock);
    add("icon_rotate_left", [](Vector2 p) { return Rotate(p, false); });
    add("icon_rotate_right", [](Vector2 p) { return Rotate(p, true); });
}
