/*
 * Draws a round, turning map of the roads around the player into an RGBA picture and registers it
 * as a sprite. BuildBase paints the whole network once, north-fixed, into a palette-indexed map;
 * each Redraw samples that map rotated by the camera's heading, then adds the route, the
 * destination and the player's arrow on top. Redraw sets centre_ and heading_ first, because
 * WorldToPixel relies on them. Update decides in which frames this happens.
 */
#include "platform/navigation/RouteMinimap.h"

#include <algorithm>
#include <cmath>

#include "platform/navigation/RoadGraph.h"
#include "platform/navigation/RouteNavigator.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"

namespace {

constexpr std::array<uint8_t, 3> kGround{64, 92, 58};
constexpr std::array<uint8_t, 3> kRim{22, 27, 34};
constexpr int kMaxBase = 1024;
// The world map holds one of these per pixel, a byte instead of three: it is a megabyte-sized
// picture that lives as long as the World scene, and it only ever has these colours.
constexpr uint8_t kBaseGround = 0, kBaseRoad = 1, kBasePlace = 2;
// Indexed by the three constants above, so the order must match them.
constexpr std::array<std::array<uint8_t, 3>, 3> kBasePalette{kGround, RouteMinimap::kRoad, RouteMinimap::kPlace};

// Angle about the y axis in radians: 0 along +z, a quarter turn (π/2) along +x.
float HeadingOf(const Vector3& forward) {
    return std::atan2(forward.x, forward.z);
}

// Pixels outside the picture are ignored, so callers may draw shapes that overlap its edge. The
// colour replaces what was there; nothing is blended.
void Put(std::vector<uint8_t>& rgba, int side, int x, int y, std::array<uint8_t, 3> c, uint8_t a = 255) {
    if (x < 0 || y < 0 || x >= side || y >= side) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
    p[0] = c[0];
    p[1] = c[1];
    p[2] = c[2];
    p[3] = a;
}

}  // namespace

void RouteMinimap::SetReferenceCamera(Transform* camera) {
    camera_ = camera ? &camera->gameObject() : nullptr;
}

Transform* RouteMinimap::referenceCamera() const {
    return camera_ ? &camera_->transform() : nullptr;
}

// Redraw calls this only while base_ is empty, so roads and places have to be set before the first
// drawing that finds a road network. With no nodes base_ stays empty and the next Redraw tries
// again.
void RouteMinimap::BuildBase() {
    if (!roads || roads->nodes().empty()) return;
    Vector3 lo(1e30f), hi(-1e30f);
    for (const auto& n : roads->nodes()) {
        lo = glm::min(lo, n.position);
        hi = glm::max(hi, n.position);
    }
    // The margin lets the view, which reaches half of `span` from its centre, run past the
    // outermost nodes and still fall inside the map.
    lo -= Vector3(span);
    hi += Vector3(span);
    const float extent = std::max(hi.x - lo.x, hi.z - lo.z);
    // About one pixel per metre until the size limit, then coarser: an extent of 600 m gives 600
    // pixels of 1 m, 2048 m gives 1024 pixels of 2 m.
    baseSize_ = std::min(kMaxBase, static_cast<int>(std::ceil(extent)));
    baseScale_ = extent / static_cast<float>(baseSize_);
    baseOrigin_ = Vector3(lo.x, 0.0f, lo.z);
    base_.assign(static_cast<size_t>(baseSize_) * baseSize_, kBaseGround);
    // Base pixel (x, y) covers world x = origin.x + x·scale, z = origin.z + y·scale.
    auto paint = [&](const Vector3& a, const Vector3& b, float halfWidth, uint8_t colour) {
        const float ax = (a.x - baseOrigin_.x) / baseScale_, ay = (a.z - baseOrigin_.z) / baseScale_;
        const float bx = (b.x - baseOrigin_.x) / baseScale_, by = (b.z - baseOrigin_.z) / baseScale_;
        const float w = halfWidth / baseScale_;
        // Only the box around the segment is visited, widened by the half width and one pixel for
        // rounding, and clamped so that base_ is never indexed outside its bounds.
        const int x0 = std::max(0, static_cast<int>(std::min(ax, bx) - w - 1));
        const int x1 = std::min(baseSize_ - 1, static_cast<int>(std::max(ax, bx) + w + 1));
        const int y0 = std::max(0, static_cast<int>(std::min(ay, by) - w - 1));
        const int y1 = std::min(baseSize_ - 1, static_cast<int>(std::max(ay, by) + w + 1));
        const float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f - ax, py = static_cast<float>(y) + 0.5f - ay;
                // The nearest point of the segment to the pixel's centre; clamping t rounds off
                // the ends, so roads meeting at a node join without a gap.
                const float t = len2 > 0.0f ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
                const float ex = px - dx * t, ey = py - dy * t;
                if (ex * ex + ey * ey <= w * w) base_[static_cast<size_t>(y) * baseSize_ + x] = colour;
            }
    };
    // A half width of at least two base pixels keeps roads visible on a coarse map: at 3 m per
    // pixel an 8 m road is painted with a half width of 6 m instead of 4 m.
    for (const auto& r : roads->roads())
        paint(roads->nodes()[static_cast<size_t>(r.a)].position,
              roads->nodes()[static_cast<size_t>(r.b)].position, std::max(r.width * 0.5f, 2.0f * baseScale_),
              kBaseRoad);
    // A segment of 1 cm with a half width of 9 m comes out as a disc. Places are painted after the
    // roads, so they cover them.
    for (const Vector3& p : places) paint(p, p + Vector3(0.01f, 0, 0), 9.0f, kBasePlace);
}

// Height is ignored. With a span of 200 m on 100 pixels and heading 0, a point 20 m ahead of the
// centre along +z lands at (50, 40), ten pixels above the middle.
Vector2 RouteMinimap::WorldToPixel(const Vector3& world) const {
    const float scale = span / static_cast<float>(pixels);  // metres per pixel
    const Vector3 d = world - centre_;
    const float s = std::sin(heading_), c = std::cos(heading_);
    // The camera's right is (cos h, -sin h), its forward (sin h, cos h); forward is up.
    const float right = d.x * c - d.z * s;
    const float up = d.x * s + d.z * c;
    const float half = static_cast<float>(pixels) * 0.5f;
    return Vector2(half + right / scale, half - up / scale);
}

std::array<uint8_t, 4> RouteMinimap::PixelAt(int x, int y) const {
    if (picture_.empty() || x < 0 || y < 0 || x >= pixels || y >= pixels) return {0, 0, 0, 0};
    const uint8_t* p = &picture_[(static_cast<size_t>(y) * pixels + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Does not test for the round cut-out as Line does, so the caller must keep the disc inside it.
void RouteMinimap::Disc(std::vector<uint8_t>& rgba, Vector2 c, float r, std::array<uint8_t, 3> colour) const {
    for (int y = static_cast<int>(c.y - r - 1); y <= static_cast<int>(c.y + r + 1); ++y)
        for (int x = static_cast<int>(c.x - r - 1); x <= static_cast<int>(c.x + r + 1); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - c.x, dy = static_cast<float>(y) + 0.5f - c.y;
            if (dx * dx + dy * dy <= r * r) Put(rgba, pixels, x, y, colour);
        }
}

void RouteMinimap::Line(std::vector<uint8_t>& rgba, Vector2 a, Vector2 b, float w,
                        std::array<uint8_t, 3> colour) const {
    const float n = static_cast<float>(pixels);
    // Segments wholly beyond one side of the picture are skipped before any pixel is visited.
    if (std::max(a.x, b.x) < -w || std::min(a.x, b.x) > n + w || std::max(a.y, b.y) < -w ||
        std::min(a.y, b.y) > n + w)
        return;
    const int x0 = std::max(0, static_cast<int>(std::min(a.x, b.x) - w - 1));
    const int x1 = std::min(pixels - 1, static_cast<int>(std::max(a.x, b.x) + w + 1));
    const int y0 = std::max(0, static_cast<int>(std::min(a.y, b.y) - w - 1));
    const int y1 = std::min(pixels - 1, static_cast<int>(std::max(a.y, b.y) + w + 1));
    const Vector2 d = b - a;
    const float len2 = glm::dot(d, d);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
            const Vector2 e = p - (a + d * t);
            // `w` is half the line's thickness. Pixels with alpha 0 lie outside the round map and
            // are left alone, which cuts the route off at the disc's edge.
            if (glm::dot(e, e) <= w * w && rgba[(static_cast<size_t>(y) * pixels + x) * 4 + 3] != 0)
                Put(rgba, pixels, x, y, colour);
        }
}

void RouteMinimap::Redraw() {
    if (base_.empty()) BuildBase();
    if (base_.empty() || pixels <= 0) return;
    Transform* player = navigator ? navigator->player() : nullptr;
    Transform* camera = referenceCamera();
    centre_ = player ? player->position() : Vector3(0.0f);
    // Without a camera the map turns with the player; with neither, +z is up.
    heading_ = camera ? HeadingOf(camera->forward()) : (player ? HeadingOf(player->forward()) : 0.0f);

    const size_t count = static_cast<size_t>(pixels) * pixels;
    // Everything starts transparent; the corners outside the disc stay so, and Line depends on
    // that.
    picture_.assign(count * 4, 0);
    const float scale = span / static_cast<float>(pixels);
    const float s = std::sin(heading_), c = std::cos(heading_);
    const float half = static_cast<float>(pixels) * 0.5f;
    const float radius2 = half * half, inner2 = (half - 3.0f) * (half - 3.0f);
    // Turn and cut the world map: each picture pixel looks up its base pixel. Along a row the
    // world point moves by a fixed step, so the loop only adds.
    const float inv = 1.0f / baseScale_;
    // One picture pixel to the right moves the world point by (c, -s) times `scale` metres; `inv`
    // converts that to base pixels.
    const float stepX = c * scale * inv, stepZ = -s * scale * inv;
    for (int y = 0; y < pixels; ++y) {
        const float up = (half - static_cast<float>(y) - 0.5f) * scale;
        const float dy = static_cast<float>(y) + 0.5f - half;
        // The row's span inside the disc.
        const float reach2 = radius2 - dy * dy;
        if (reach2 <= 0.0f) continue;
        const float reach = std::sqrt(reach2);
        // The first and last pixel whose centre is inside the disc. For 100 pixels, row 0 has dy =
        // -49.5 and a reach of about 7.05, so it runs from x = 43 to x = 56.
        const int x0 = std::max(0, static_cast<int>(std::ceil(half - reach - 0.5f)));
        const int x1 = std::min(pixels - 1, static_cast<int>(std::floor(half + reach - 0.5f)));
        const float right0 = (static_cast<float>(x0) + 0.5f - half) * scale;
        // The inverse of WorldToPixel's rotation, for the row's first pixel; both must change
        // together or the route would slide off the roads.
        float bx = (centre_.x + right0 * c + up * s - baseOrigin_.x) * inv;
        float bz = (centre_.z - right0 * s + up * c - baseOrigin_.z) * inv;
        uint8_t* out = &picture_[(static_cast<size_t>(y) * pixels + x0) * 4];
        for (int x = x0; x <= x1; ++x, bx += stepX, bz += stepZ, out += 4) {
            const float dx = static_cast<float>(x) + 0.5f - half;
            // The outer three pixels of the disc form the rim.
            if (dx * dx + dy * dy > inner2) {
                out[0] = kRim[0], out[1] = kRim[1], out[2] = kRim[2], out[3] = 235;
                continue;
            }
            const int ix = static_cast<int>(bx), iz = static_cast<int>(bz);
            // The sign is tested on the floats because a cast turns -0.4 into 0, which would pass
            // as inside. Points beyond the map show plain ground.
            const uint8_t* b = kBasePalette[bx >= 0.0f && bz >= 0.0f && ix < baseSize_ && iz < baseSize_
                                                ? base_[static_cast<size_t>(iz) * baseSize_ + ix]
                                                : kBaseGround]
                                   .data();
            out[0] = b[0], out[1] = b[1], out[2] = b[2], out[3] = 235;
        }
    }
    if (navigator) {
        const auto& route = navigator->route();
        for (size_t i = 0; i + 1 < route.size(); ++i)
            Line(picture_, WorldToPixel(route[i]), WorldToPixel(route[i + 1]), 2.2f, kRoute);
        if (navigator->hasTarget()) {
            Vector2 at = WorldToPixel(navigator->target());
            // A destination off the map is pinned to its rim, in its direction.
            const Vector2 from(half, half);
            // Ten pixels in from the edge leaves room for the marker's radius of 6 inside the rim.
            // On a 100-pixel map, a target 200 pixels to the right is drawn at (90, 50).
            const float reach = half - 10.0f;
            if (glm::length(at - from) > reach) at = from + glm::normalize(at - from) * reach;
            Disc(picture_, at, 6.0f, kDestination);
        }
    }
    if (player) {
        // The truck's arrow, pointing where the truck heads relative to the camera.
        const float a = HeadingOf(player->forward()) - heading_;
        // Picture y runs down, hence the minus: an angle of 0 points up and π/2 points right. When
        // the heading came from the player, the angle is 0.
        const Vector2 tip(std::sin(a), -std::cos(a));
        const Vector2 side(-tip.y, tip.x);
        const Vector2 centre(half, half);
        const Vector2 p0 = centre + tip * 11.0f, p1 = centre - tip * 7.0f + side * 7.0f,
                      p2 = centre - tip * 7.0f - side * 7.0f;
        // The sign tells on which side of the line a-b the point p lies. A pixel is in the
        // triangle when all three signs agree, whichever way round the corners run.
        auto edge = [](Vector2 a, Vector2 b, Vector2 p) {
            return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        };
        // A margin of 13 pixels holds the whole arrow at any angle: its tip is 11 from the centre,
        // its rear corners about 9.9.
        for (int y = static_cast<int>(half) - 13; y <= static_cast<int>(half) + 13; ++y)
            for (int x = static_cast<int>(half) - 13; x <= static_cast<int>(half) + 13; ++x) {
                const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float e0 = edge(p0, p1, p), e1 = edge(p1, p2, p), e2 = edge(p2, p0, p);
                if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
                    Put(picture_, pixels, x, y, kArrow);
            }
    }
    SpriteLibrary::Current().Register(spriteName, SpriteLibrary::Picture{pixels, pixels, picture_});
    if (image && image->sprite() != spriteName) image->SetSprite(spriteName);
    // Counts finished pictures only; the early returns above do not reach it.
    ++redraws_;
}

// A refreshEvery of 10 redraws in frames 0, 10, 20; zero or less switches this off and also keeps
// the remainder from dividing by zero.
void RouteMinimap::Update() {
    if (refreshEvery > 0 && Time::frameCount() % refreshEvery == 0) Redraw();
}
