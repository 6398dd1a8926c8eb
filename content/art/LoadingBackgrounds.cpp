/*
 * Computes two 640 x 360 RGBA pictures pixel by pixel, so the transition screen needs no image
 * files. RegisterLoadingBackgrounds pairs each name from LoadingBackgrounds() with a Palette, a
 * sun position and a hill phase, and Paint turns those into pixels. Within a pixel the layers are
 * tested from back to front and a later match overwrites the colour, so the order of the tests
 * decides what covers what.
 */
#include "content/art/LoadingBackgrounds.h"

#include <algorithm>
#include <cmath>

#include "content/scenes/Scenes.h"
#include "platform/render/SpriteLibrary.h"

namespace {

struct Rgb {
    float r, g, b;
};

// Linear blend: t = 0 gives a, t = 1 gives b. t is not clamped here, so callers keep it within
// 0..1.
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Filled by position in RegisterLoadingBackgrounds, so reordering these fields silently swaps
// colours there.
struct Palette {
    Rgb skyTop, skyHorizon, farHills, nearHills, road, stripe, truck, trailer, sun;
};

// A landscape with a road and a truck silhouette: sky gradient, two layers of hills, the road
// along the bottom third with its centre stripes, a sun, a truck with a timber trailer.
SpriteLibrary::Picture Paint(const Palette& p, float sunX, float hillPhase) {
    constexpr int W = 640, H = 360;
    SpriteLibrary::Picture pic;
    pic.width = W;
    pic.height = H;
    pic.rgba.resize(static_cast<size_t>(W) * H * 4);
    const float roadTop = H * 0.52f, roadBottom = H * 0.68f;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // y grows downward; the gradient reaches the horizon colour at half height, y = 180,
            // and stays there.
            Rgb c = Mix(p.skyTop, p.skyHorizon, std::clamp(fy / (H * 0.5f), 0.0f, 1.0f));
            const float sd = std::hypot(fx - sunX, fy - H * 0.2f);
            // The outer 4 pixels of the disc fade into the sky: at distance 32 the blend is (34 -
            // 32) / 4 = 0.5, from 30 inward it is full sun.
            if (sd < 34.0f) c = Mix(c, p.sun, std::clamp((34.0f - sd) / 4.0f, 0.0f, 1.0f));
            const float far = H * 0.36f + 22.0f * std::sin(fx * 0.012f + hillPhase) + 9.0f * std::sin(fx * 0.041f);
            if (fy > far) c = p.farHills;
            const float nearH = H * 0.46f + 16.0f * std::sin(fx * 0.02f + 2.0f * hillPhase + 1.3f);
            if (fy > nearH) c = p.nearHills;
            if (fy > roadTop && fy < roadBottom) {
                c = p.road;
                const float mid = (roadTop + roadBottom) * 0.5f;
                // Dashes of 26 pixels every 48, leaving gaps of 22, within 2 pixels of the road's
                // middle at y = 216.
                if (std::fabs(fy - mid) < 2.0f && std::fmod(fx, 48.0f) < 26.0f) c = p.stripe;
            }
            if (fy >= roadBottom) c = p.nearHills;
            // Truck (cab and chassis) with a trailer of logs, driving on the road.
            const float base = roadTop + 10.0f;
            const bool cab = fx > 380 && fx < 430 && fy > base - 44 && fy < base;
            const bool window = fx > 404 && fx < 424 && fy > base - 38 && fy < base - 24;
            const bool chassis = fx > 230 && fx < 432 && fy > base - 8 && fy < base + 2;
            // The stack is 26 pixels high and repeats every 9; the part from 7.5 to 9 is left
            // unpainted, which splits it into three layers with the background showing between
            // them.
            const bool logs = fx > 236 && fx < 372 && fy > base - 34 && fy < base - 8 &&
                              std::fmod(fy - (base - 34), 9.0f) < 7.5f;
            if (cab) c = window ? p.skyHorizon : p.truck;
            if (chassis) c = p.trailer;
            if (logs) c = Mix(p.trailer, p.truck, 0.25f);
            // Wheels come last so that they cover the chassis' lower edge.
            for (float wx : {258.0f, 290.0f, 352.0f, 414.0f})
                if (std::hypot(fx - wx, fy - (base + 4)) < 9.0f) c = {0.08f, 0.08f, 0.09f};
            uint8_t* px = &pic.rgba[(static_cast<size_t>(y) * W + x) * 4];
            // Clamped before the cast, because converting a float outside the byte's range is
            // undefined. The cast truncates: 0.5 becomes 127.
            px[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f);
            px[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f);
            px[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f);
            px[3] = 255;
        }
    }
    return pic;
}

}  // namespace

void RegisterLoadingBackgrounds() {
    const auto& names = LoadingBackgrounds();
    const Palette day{{0.33f, 0.58f, 0.86f}, {0.78f, 0.89f, 0.97f}, {0.45f, 0.62f, 0.47f}, {0.30f, 0.50f, 0.30f},
                      {0.22f, 0.23f, 0.25f}, {0.95f, 0.92f, 0.80f}, {0.85f, 0.25f, 0.18f}, {0.36f, 0.26f, 0.18f},
                      {1.0f, 0.95f, 0.70f}};
    const Palette dusk{{0.17f, 0.16f, 0.38f}, {0.96f, 0.58f, 0.35f}, {0.38f, 0.30f, 0.42f}, {0.20f, 0.17f, 0.26f},
                       {0.15f, 0.14f, 0.17f}, {0.95f, 0.80f, 0.55f}, {0.95f, 0.75f, 0.20f}, {0.25f, 0.18f, 0.14f},
                       {1.0f, 0.80f, 0.45f}};
    // at() throws if the list holds fewer than two names, so a shortened list fails here instead
    // of reading past its end.
    SpriteLibrary::Current().Register(names.at(0), Paint(day, 140.0f, 0.0f));
    SpriteLibrary::Current().Register(names.at(1), Paint(dusk, 520.0f, 1.7f));
}
