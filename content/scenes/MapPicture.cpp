/*
 * Paints the land of the map into an RGBA pixel buffer, back to front, so the order of the steps
 * decides what covers what. Frame turns metres into picture pixels, Canvas holds the buffer and
 * draws simple shapes in those pixels, and Paint walks the layout and scenery and joins the two.
 * Shapes may hang over the border, since their pixels pass through one blending step that drops
 * whatever lies outside. Sizes given in metres are scaled to pixels and mostly held to a minimum,
 * so small things stay visible at a coarse scale.
 */
#include "content/scenes/MapPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace MapPicture {
namespace {

using Picture = SpriteLibrary::Picture;

// Colours are floats on the 0 to 255 byte scale, not 0 to 1, so they can be blended and darkened
// before being cast to bytes.
const Vector3 kOuterLand{92.0f, 128.0f, 78.0f};
const Vector3 kHill{122.0f, 150.0f, 96.0f};
const Vector3 kGround{112.0f, 158.0f, 88.0f};
const Vector3 kEdge{78.0f, 104.0f, 66.0f};
const Vector3 kTreeDark{38.0f, 92.0f, 48.0f};
const Vector3 kTreeLight{70.0f, 130.0f, 64.0f};
const Vector3 kShore{196.0f, 214.0f, 226.0f};
const Vector3 kRoof{184.0f, 84.0f, 70.0f};
const Vector3 kBarnRoof{150.0f, 60.0f, 50.0f};

// Maps world metres to picture pixels and back; y runs down the picture, z up the map.
struct Frame {
    Vector2 area;
    float scale;
    int width, height;
    // The origin lands in the middle of the picture. With area.x 3200, scale 1.6 and width 960, x
    // = 500 m becomes 800 reference pixels, a quarter of the area, and so pixel 0.75 * 960 = 720.
    Vector2 ToPixel(Vector2 xz) const {
        const Vector2 m = xz * scale;  // reference pixels from the centre, z up
        return Vector2((m.x / area.x + 0.5f) * static_cast<float>(width),
                       (0.5f - m.y / area.y) * static_cast<float>(height));
    }
    // Taken from the x axis alone, so round shapes keep their true size only while width / area.x
    // and height / area.y agree. In the example above it gives 1.6 * 960 / 3200 = 0.48.
    float PixelsPerMetre() const { return scale * static_cast<float>(width) / area.x; }
};

// The picture's size and its four bytes per pixel must be set before anything is drawn, as the
// bounds checks rely on width and height matching the buffer.
struct Canvas {
    Picture picture;
    // Moves a pixel towards `rgb` by `alpha`: 100 towards 200 at 0.25 gives 125. The bounds check
    // lets the shapes loop past the border. Channels of `rgb` must lie in 0 to 255, because the
    // result is cast to a byte unclamped. The pixel's own alpha byte is left as it is.
    void Blend(int x, int y, const Vector3& rgb, float alpha) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height || alpha <= 0.0f) return;
        uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<uint8_t>(std::lround(p[k] + (rgb[k] - p[k]) * std::min(alpha, 1.0f)));
    }
    void Fill(const Vector3& rgb) {
        for (size_t i = 0; i < picture.rgba.size(); i += 4) {
            picture.rgba[i] = static_cast<uint8_t>(rgb.x);
            picture.rgba[i + 1] = static_cast<uint8_t>(rgb.y);
            picture.rgba[i + 2] = static_cast<uint8_t>(rgb.z);
            picture.rgba[i + 3] = 255;
        }
    }
    // Even-odd scanline fill of a polygon in pixel coordinates (pixel centres inside are painted).
    void Polygon(const std::vector<Vector2>& pts, const Vector3& rgb, float alpha = 1.0f) {
        if (pts.size() < 3) return;
        // The row range is taken a little wide and then cut to the picture; a row that crosses no
        // edge finds no spans and paints nothing.
        float lo = pts[0].y, hi = pts[0].y;
        for (const Vector2& p : pts) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
        const int y0 = std::max(0, static_cast<int>(std::floor(lo))),
                  y1 = std::min(picture.height - 1, static_cast<int>(std::ceil(hi)));
        std::vector<float> xs;
        for (int y = y0; y <= y1; ++y) {
            const float cy = static_cast<float>(y) + 0.5f;
            xs.clear();
            for (size_t i = 0; i < pts.size(); ++i) {
                const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
                // The test is half-open, so a corner lying exactly on the scanline is not counted
                // twice where the outline passes through it, and crossings stay paired. A level
                // edge never passes it, which also keeps b.y - a.y from being zero here.
                if ((a.y <= cy) != (b.y <= cy)) xs.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                // Crossings at 2.3 and 5.7 give x0 = ceil(1.8) = 2 and x1 = floor(5.2) = 5, the
                // pixels whose centres 2.5 to 5.5 lie between them.
                const int x0 = std::max(0, static_cast<int>(std::ceil(xs[i] - 0.5f)));
                const int x1 = std::min(picture.width - 1, static_cast<int>(std::floor(xs[i + 1] - 0.5f)));
                for (int x = x0; x <= x1; ++x) Blend(x, y, rgb, alpha);
            }
        }
    }
    // A soft-edged disc.
    void Disc(Vector2 c, float r, const Vector3& rgb, float alpha = 1.0f) {
        // The extra pixel of margin makes room for the soft rim, which reaches half a pixel beyond
        // the radius.
        const int x0 = static_cast<int>(std::floor(c.x - r - 1)), x1 = static_cast<int>(std::ceil(c.x + r + 1));
        const int y0 = static_cast<int>(std::floor(c.y - r - 1)), y1 = static_cast<int>(std::ceil(c.y + r + 1));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Signed distance from the rim, negative inside. Coverage is full from half a
                // pixel inside, half on the rim itself and zero from half a pixel outside.
                const float d = glm::length(Vector2(x + 0.5f, y + 0.5f) - c) - r;
                Blend(x, y, rgb, alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
            }
    }
    // A smooth round rise: `rgb` blended in towards the centre.
    void Mound(Vector2 c, float r, const Vector3& rgb, float alpha) {
        const int x0 = static_cast<int>(std::floor(c.x - r)), x1 = static_cast<int>(std::ceil(c.x + r));
        const int y0 = static_cast<int>(std::floor(c.y - r)), y1 = static_cast<int>(std::ceil(c.y + r));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Runs from 1 at the centre to 0 at the rim; the floor on r avoids dividing by
                // zero. The smoothstep below flattens both ends, so the rise has no visible rim or
                // peak: halfway out, t = 0.5 gives half of `alpha`.
                const float t = 1.0f - glm::length(Vector2(x + 0.5f, y + 0.5f) - c) / std::max(r, 1e-3f);
                if (t > 0.0f) Blend(x, y, rgb, alpha * t * t * (3.0f - 2.0f * t));
            }
    }
    // A line of `width` pixels from a to b (a thin rectangle).
    void Line(Vector2 a, Vector2 b, float width, const Vector3& rgb, float alpha = 1.0f) {
        const Vector2 d = b - a;
        const float len = glm::length(d);
        // Leaves before the division below, as a line without length has no direction.
        if (len < 1e-4f) return;
        const Vector2 n = Vector2(-d.y, d.x) / len * (0.5f * width);
        Polygon({a + n, b + n, b - n, a - n}, rgb, alpha);
    }
};

std::vector<Vector2> ToPixels(const Frame& f, const std::vector<Vector2>& outline) {
    std::vector<Vector2> out;
    out.reserve(outline.size());
    for (const Vector2& p : outline) out.push_back(f.ToPixel(p));
    return out;
}

// The outline pulled towards its corners' average by `inset` pixels (outlines are star-shaped
// round it), for a lake's shore band.
std::vector<Vector2> Inset(const std::vector<Vector2>& pts, float inset) {
    // An empty outline comes back empty, with the divisor held at 1, and Polygon then ignores it.
    Vector2 c(0.0f);
    for (const Vector2& p : pts) c += p;
    c /= static_cast<float>(std::max<size_t>(pts.size(), 1));
    std::vector<Vector2> out;
    for (const Vector2& p : pts) {
        const float len = glm::length(p - c);
        // A corner 20 pixels from the centre with an inset of 5 keeps 15 / 20 of its distance.
        // Corners closer than the inset collapse onto the centre rather than crossing to the far
        // side, so a tiny lake shrinks to nothing.
        out.push_back(len > inset ? c + (p - c) * ((len - inset) / len) : c);
    }
    return out;
}

}  // namespace

Picture Paint(const WorldLayout& layout, const SceneryLayout& scenery, Vector2 area, float scale, int width,
              int height) {
    // At least one pixel each way, so the divisions by width and height below hold; `area` and
    // `scale` must be non-zero already.
    const Frame f{area, scale, std::max(width, 1), std::max(height, 1)};
    Canvas c;
    c.picture.width = f.width;
    c.picture.height = f.height;
    c.picture.rgba.assign(static_cast<size_t>(f.width) * f.height * 4, 255);
    c.Fill(kOuterLand);
    const float ppm = f.PixelsPerMetre();

    // The hills beyond the barrier, lighter towards their tops.
    for (const SceneryHill& h : scenery.hills) c.Mound(f.ToPixel(h.centre), h.radius * ppm, kHill, 0.75f);
    // Woods on the land beyond, where no layout reaches: clumps of trees on a coarse grid, placed
    // by a hash of the cell so the picture is the same every time.
    const float half0 = 0.5f * layout.size;
    // Cells are 45 m wide but never under 8 pixels, which bounds how many the loops visit at a
    // small scale.
    const float cell = std::max(8.0f, 45.0f * ppm);
    for (float y = 0.0f; y < static_cast<float>(f.height); y += cell)
        for (float x = 0.0f; x < static_cast<float>(f.width); x += cell) {
            uint32_t hsh = static_cast<uint32_t>(x * 73856093.0f) ^ static_cast<uint32_t>(y * 19349663.0f);
            // One xorshift step per call, returning 0 to 0.9999. The draws form a sequence, so
            // adding or removing a call changes the trees that follow in that cell.
            auto next = [&hsh] {
                hsh ^= hsh << 13, hsh ^= hsh >> 17, hsh ^= hsh << 5;
                return static_cast<float>(hsh % 10000u) / 10000.0f;
            };
            // Keeps about three cells in ten, each with 3 to 10 trees.
            if (next() > 0.3f) continue;
            const int trees = 3 + static_cast<int>(next() * 8.0f);
            for (int t = 0; t < trees; ++t) {
                // Reaching half a cell beyond its own lets clumps run into their neighbours, which
                // hides the grid.
                const Vector2 at(x + next() * cell * 1.5f, y + next() * cell * 1.5f);
                // The inverse of Frame::ToPixel, needed because the trees are scattered in pixels
                // but the world's limits are in metres.
                const Vector2 world((at.x / static_cast<float>(f.width) - 0.5f) * area.x / scale,
                                    (0.5f - at.y / static_cast<float>(f.height)) * area.y / scale);
                // Keeps tree centres 15 m clear of the world's square. Both axes must be within
                // the limit for a tree to be dropped, as one beside the square is within it on one
                // axis.
                if (std::abs(world.x) < half0 + 15.0f && std::abs(world.y) < half0 + 15.0f) continue;
                const float r = std::max(1.2f, (2.5f + 2.0f * next()) * ppm);
                // The shadow goes first, down and to the right, then the crown, then a light spot
                // up and to the left, so the light seems to come from the top left.
                c.Disc(at + Vector2(0.35f * r), r, kTreeDark * 0.7f, 0.45f);
                c.Disc(at, r, kTreeDark);
                c.Disc(at - Vector2(0.3f * r), 0.55f * r, kTreeLight, 0.8f);
            }
        }

    // The world's square, and its edge where the barrier stands.
    const float half = 0.5f * layout.size;
    const std::vector<Vector2> square = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    // Painted after the hills, so any mound reaching into the square is covered; the edge follows,
    // so the ground does not hide its inner half.
    c.Polygon(ToPixels(f, square), kGround);
    for (size_t i = 0; i < square.size(); ++i)
        c.Line(f.ToPixel(square[i]), f.ToPixel(square[(i + 1) % square.size()]), std::max(2.0f, 3.0f * ppm), kEdge);

    // Areas are painted in list order, so a later one covers an earlier one where they overlap.
    for (const SceneryArea& a : scenery.areas) {
        const std::vector<Vector2> pts = ToPixels(f, a.outline);
        if (a.kind == SceneryArea::Kind::Water) {
            c.Polygon(pts, kShore);
            // The shore shows as the rim left uncovered here. At 0.48 pixels per metre, 3 m is
            // 1.44 pixels, so the minimum of 1.5 applies, while the 10 m of the next inset gives
            // 4.8.
            c.Polygon(Inset(pts, std::max(1.5f, 3.0f * ppm)), a.rgb);
            c.Polygon(Inset(pts, std::max(4.0f, 10.0f * ppm)), a.rgb + Vector3(14, 18, 16), 0.6f);
        } else {
            c.Polygon(pts, a.rgb);
        }
    }

    // Items come after the areas so that they stand on them, and their height plays no part.
    for (const SceneryItem& item : scenery.items) {
        const Vector2 at = f.ToPixel(Vector2(item.position.x, item.position.z));
        switch (item.kind) {
            case SceneryItem::Kind::Tree: {
                const float r = std::max(1.2f, item.radius * ppm);
                c.Disc(at + Vector2(0.35f * r, 0.35f * r), r, kTreeDark * 0.7f, 0.45f);  // its shadow
                c.Disc(at, r, kTreeDark);
                c.Disc(at - Vector2(0.3f * r), 0.55f * r, kTreeLight, 0.8f);
                break;
            }
            case SceneryItem::Kind::Bush:
                c.Disc(at, std::max(0.8f, item.radius * ppm), kTreeLight);
                break;
            case SceneryItem::Kind::House:
            case SceneryItem::Kind::Barn: {
                // Half the side of the roof: a radius of 8 m at 0.48 pixels per metre gives 2.88
                // pixels. The square always lies along the picture's axes.
                const float r = std::max(1.5f, item.radius * ppm * 0.75f);
                c.Polygon({at + Vector2(-r, -r), at + Vector2(r, -r), at + Vector2(r, r), at + Vector2(-r, r)},
                          item.kind == SceneryItem::Kind::House ? kRoof : kBarnRoof);
                c.Line(at + Vector2(-r, 0.0f), at + Vector2(r, 0.0f), 1.0f, kRoof * 0.7f);
                break;
            }
            // Other kinds of scenery leave no mark on the map.
            default:
                break;
        }
    }
    return c.picture;
}

}  // namespace MapPicture
