/*
 * Draws icons as RGBA pixels by calling a shade function at each pixel centre; it returns a colour
 * and writes a signed distance, which the painter turns into alpha. Paint works in 0..1
 * coordinates and PaintPixels in pixels, so the edge given to Layered must match: 0.5 / size for
 * the first, 0.5 for the second. Pictures with one outline write its distance directly, while
 * those built from several shapes add them to a Layered from back to front and pass on its
 * distance and colour.
 */
#include "platform/render/ProceduralIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/IconShapes.h"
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
            // Starts a whole picture width outside, so a shade function that leaves the distance
            // alone yields alpha 0.
            float d = 1.0f;
            Vector4 c = shade(uv, &d);
            // Dividing by the pixel size turns the distance into pixels: on the edge alpha is 0.5,
            // half a pixel inside it reaches 1, and half a pixel outside it reaches 0.
            c.a *= std::clamp(0.5f - d / pixel, 0.0f, 1.0f);  // one pixel of soft edge
            uint8_t* out = &p.rgba[(static_cast<size_t>(y) * size + x) * 4];
            // Clamping first keeps out-of-range colours from wrapping in a byte. The colour
            // channels are not multiplied by alpha.
            for (int k = 0; k < 4; ++k)
                out[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
        }
    return p;
}

using iconshapes::Box;
using iconshapes::Capsule;
using iconshapes::Disc;
using iconshapes::Triangle;
}  // namespace

Picture ProceduralIcons::Coin(int size) {
    return Paint(size, [](Vector2 p, float* d) {
        const Vector2 c(0.5f);
        *d = Disc(p, c, 0.46f);
        const float r = glm::length(p - c);
        Vector4 gold(0.98f, 0.78f, 0.20f, 1.0f);
        // Only the outer disc feeds the alpha, so the rim and the bar change colour in a hard step
        // without a soft edge.
        if (r > 0.38f) gold = Vector4(0.85f, 0.58f, 0.10f, 1.0f);  // rim
        // A raised bar in the middle, lit from the top-left.
        if (Box(p, c, Vector2(0.06f, 0.2f)) < 0.0f) gold = Vector4(1.0f, 0.92f, 0.55f, 1.0f);
        return gold;
    });
}

Picture ProceduralIcons::Skip(int size) {
    return Paint(size, [](Vector2 p, float* d) {
        *d = Disc(p, Vector2(0.5f), 0.46f);
        // The smaller of two distances is the union of the shapes, here two triangles side by
        // side.
        const float arrows = std::min(Triangle(p, {0.25f, 0.3f}, {0.5f, 0.5f}, {0.25f, 0.7f}),
                                      Triangle(p, {0.5f, 0.3f}, {0.75f, 0.5f}, {0.5f, 0.7f}));
        return arrows < 0.0f ? Vector4(1.0f) : Vector4(0.20f, 0.55f, 0.95f, 1.0f);
    });
}

Picture ProceduralIcons::Storage(int size) {
    return Paint(size, [](Vector2 p, float* d) {
        *d = Box(p, Vector2(0.5f, 0.55f), Vector2(0.38f, 0.33f));
        // The box spans y 0.22 to 0.88, so the lid is its top 0.14. The slats are tested first,
        // and the upright one therefore crosses the lid too.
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
        // Each step is a quarter turn, clockwise on screen: for direction 1 the offset (0, 0.4)
        // below the centre looks up (0.4, 0), the tip, so the arrow points down. 2 points left, 3
        // up, and 4 is right again.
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

namespace {
// Fills a w x h picture from a function of the pixel centre in pixels (y down) that returns the
// colour and a signed distance (pixels, negative inside) to the shape.
Picture PaintPixels(int w, int h, const std::function<Vector4(Vector2, float* distance)>& shade) {
    Picture p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = 1.0f;
            Vector4 c = shade(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), &d);
            // The distance is already in pixels, so it needs no division as in Paint.
            c.a *= std::clamp(0.5f - d, 0.0f, 1.0f);
            uint8_t* out = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
            for (int k = 0; k < 4; ++k)
                out[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
        }
    return p;
}

// The nearest of several shapes, each with its colour: the picture shows whichever is inside.
// `edge` is half a pixel in the units of the distances.
struct Layered {
    explicit Layered(float edge) : edge(edge) {}
    float edge;
    // Far enough away that the first shape added replaces it; with no shapes the picture stays
    // transparent.
    float distance = 1e9f;
    Vector4 color{0.0f};
    // A shape that touches the pixel takes the colour, but the distance keeps the smallest value
    // so far, so a later shape's soft edge cannot cut a transparent line into an earlier one. For
    // example, with edge 0.5, distances -5 and then 0.3 leave -5 with the second colour, fully
    // opaque. Until a shape touches the pixel, the nearest one supplies the colour, though alpha
    // is still 0.
    void Add(float d, const Vector4& c) {
        if (d < edge) {  // later shapes paint over earlier ones
            distance = std::min(distance, d);
            color = c;
        } else if (distance >= edge && d < distance) {
            distance = d;
            color = c;
        }
    }
};
}  // namespace

Picture ProceduralIcons::Resource(const std::string& resource, int size) {
    return Paint(size, [resource, size](Vector2 p, float* d) {
        Layered l(0.5f / static_cast<float>(size));
        if (resource == "logs") {
            for (int i = 0; i < 6; ++i) {
                // Stacks the six logs in rows of three, two and one, each row shifted by half the
                // 0.26 spacing. Log 4 is row 1, column 1, centred at (0.63, 0.55).
                const int row = i < 3 ? 0 : i < 5 ? 1 : 2;
                const int col = i < 3 ? i : i < 5 ? i - 3 : 0;
                const Vector2 c(0.24f + 0.26f * static_cast<float>(col) + 0.13f * static_cast<float>(row),
                                0.78f - 0.23f * static_cast<float>(row));
                l.Add(Disc(p, c, 0.12f), Vector4(0.55f, 0.35f, 0.17f, 1));
                l.Add(Disc(p, c, 0.07f), Vector4(0.85f, 0.68f, 0.45f, 1));
            }
        } else if (resource == "planks") {
            // Boards 0.11 high at a spacing of 0.14 leave gaps of 0.03.
            for (int i = 0; i < 4; ++i)
                l.Add(Box(p, Vector2(0.5f, 0.3f + 0.14f * static_cast<float>(i)), Vector2(0.4f, 0.055f)),
                      i % 2 ? Vector4(0.86f, 0.70f, 0.45f, 1) : Vector4(0.78f, 0.60f, 0.36f, 1));
        } else if (resource == "coal") {
            const Vector2 lumps[] = {{0.32f, 0.62f}, {0.6f, 0.66f}, {0.46f, 0.42f}, {0.72f, 0.45f}};
            for (const Vector2& c : lumps) l.Add(Disc(p, c, 0.17f), Vector4(0.16f, 0.16f, 0.18f, 1));
            // Added after the lumps so that it paints over them as a highlight.
            l.Add(Disc(p, {0.42f, 0.36f}, 0.04f), Vector4(0.5f, 0.5f, 0.55f, 1));
        } else if (resource == "ore") {
            l.Add(Disc(p, {0.5f, 0.55f}, 0.34f), Vector4(0.52f, 0.45f, 0.42f, 1));
            l.Add(Disc(p, {0.38f, 0.48f}, 0.07f), Vector4(0.75f, 0.35f, 0.25f, 1));
            l.Add(Disc(p, {0.62f, 0.64f}, 0.06f), Vector4(0.75f, 0.35f, 0.25f, 1));
        } else if (resource == "iron") {
            // Two ingots, one on the other.
            l.Add(Box(p, {0.5f, 0.66f}, {0.38f, 0.12f}), Vector4(0.55f, 0.58f, 0.62f, 1));
            l.Add(Box(p, {0.5f, 0.42f}, {0.3f, 0.11f}), Vector4(0.72f, 0.75f, 0.80f, 1));
        } else {
            // An unknown resource name still gets a picture, a plain brown box.
            l.Add(Box(p, {0.5f, 0.55f}, {0.36f, 0.3f}), Vector4(0.7f, 0.5f, 0.3f, 1));
        }
        *d = l.distance;
        return l.color;
    });
}

Picture ProceduralIcons::Trailer(const std::string& body, const std::string& format, int height) {
    const int width = height * 2;
    // Lengths of the trailer units of a format, as parts of the picture's width.
    std::vector<float> units;
    // The units, the 0.06 left margin and a 0.03 gap between units have to fit in a width of 1.
    // The tightest is short_triple: 0.06 + 3 * 0.29 + 2 * 0.03 = 0.99. An unknown format becomes
    // one unit of half the width.
    if (format == "hitch_single")
        units = {0.45f};
    else if (format == "hitch_double")
        units = {0.4f, 0.4f};
    else if (format == "short_single")
        units = {0.55f};
    else if (format == "short_double")
        units = {0.42f, 0.42f};
    else if (format == "short_triple")
        units = {0.29f, 0.29f, 0.29f};
    else if (format == "long_single")
        units = {0.85f};
    else if (format == "long_short")
        units = {0.52f, 0.33f};
    else
        units = {0.5f};
    const float h = static_cast<float>(height);
    // Capturing by reference is fine here because PaintPixels finishes with the function before it
    // returns.
    return PaintPixels(width, height, [&](Vector2 p, float* d) {
        Layered l(0.5f);
        const Vector4 steel(0.35f, 0.37f, 0.40f, 1), tyre(0.1f, 0.1f, 0.1f, 1);
        // The left end of the current unit; the whole layout is walked again for each pixel, so it
        // restarts here.
        float x = 0.06f * static_cast<float>(width);
        const float bedY = 0.68f * h, wheelR = 0.1f * h;
        // Without a body only this bar and disc are drawn: the loop below tests the body in its
        // condition and the format has no effect.
        if (body == "none") {
            l.Add(Box(p, {0.5f * static_cast<float>(width), bedY},
                      {0.3f * static_cast<float>(width), 0.025f * h}),
                  steel);
            l.Add(Disc(p, {0.2f * static_cast<float>(width), bedY}, 0.05f * h), steel);
        }
        for (size_t i = 0; body != "none" && i < units.size(); ++i) {
            const float len = units[i] * static_cast<float>(width);
            const Vector2 centre(x + len * 0.5f, bedY);
            l.Add(Box(p, centre, {len * 0.5f, 0.035f * h}), steel);
            // The coupling reaches from 0.035 of the width before this unit to 0.005 into it,
            // bridging the 0.03 gap with a small overlap at both ends.
            if (i > 0)
                l.Add(Box(p, {x - 0.015f * static_cast<float>(width), bedY},
                          {0.02f * static_cast<float>(width), 0.015f * h}),
                      steel);
            if (body == "timber") {
                // Layers 0.09 high at a spacing of 0.1 leave 0.01 of the height between logs, and
                // the same above the bed, whose top is 0.035 over its centre line.
                for (int k = 0; k < 3; ++k)
                    l.Add(Box(p, {centre.x, bedY - (0.09f + 0.1f * static_cast<float>(k)) * h},
                              {len * 0.45f, 0.045f * h}),
                          k % 2 ? Vector4(0.62f, 0.40f, 0.2f, 1) : Vector4(0.52f, 0.33f, 0.16f, 1));
            } else if (body == "boards") {
                for (int k = 0; k < 4; ++k)
                    l.Add(Box(p, {centre.x, bedY - (0.07f + 0.065f * static_cast<float>(k)) * h},
                              {len * 0.46f, 0.028f * h}),
                          k % 2 ? Vector4(0.88f, 0.72f, 0.46f, 1) : Vector4(0.78f, 0.61f, 0.37f, 1));
            } else if (body == "dump") {
                // Its underside is 0.03 above the bed's centre line, just below the bed's top, so
                // no gap shows between them.
                l.Add(Box(p, {centre.x, bedY - 0.17f * h}, {len * 0.46f, 0.14f * h}),
                      Vector4(0.85f, 0.62f, 0.12f, 1));
            }
            for (float side : {-0.32f, 0.32f}) {
                // Of the formats above only short_triple, at 0.29, is under the limit; its units
                // keep just the right-hand wheel.
                if (len < 0.3f * static_cast<float>(width) && side < 0) continue;  // short units: one axle
                // Added after the bed and the load, so the tyres paint over the bed where they
                // overlap it.
                l.Add(Disc(p, {centre.x + side * len, bedY + 0.1f * h}, wheelR), tyre);
            }
            x += len + 0.03f * static_cast<float>(width);
        }
        *d = l.distance;
        return l.color;
    });
}

Picture ProceduralIcons::White() {
    Picture p;
    p.width = p.height = 4;
    // Sixteen pixels of four bytes, all opaque white with no soft edge, since no painter is
    // involved.
    p.rgba.assign(4 * 4 * 4, 255);
    return p;
}

namespace {
// Shrinks the box by r and grows the distance back by r, which rounds the corners and keeps the
// outer size for r up to the smaller half-size. A half-size of (0.2, 0.055) with r 0.03 measures
// against an inner box of (0.17, 0.025).
float RoundBox(Vector2 p, Vector2 c, Vector2 half, float r) {
    return Box(p, c, half - Vector2(r)) - r;
}
}  // namespace

Picture ProceduralIcons::Hand(int size) {
    return Paint(size, [size](Vector2 p, float* d) {
        Layered l(0.5f / static_cast<float>(size));
        // Joins all the parts into one distance by taking the minimum, so the outline follows the
        // whole silhouette and no seams appear between fingers and palm.
        auto hand = [](Vector2 q) {
            float h = Capsule(q, {0.46f, 0.12f}, {0.46f, 0.56f}, 0.085f);  // the index finger
            for (int i = 0; i < 3; ++i) {                                    // the folded fingers
                // Fingers 0.14 wide at a spacing of 0.105 overlap into one block, each starting
                // 0.02 lower than the one before.
                const float x = 0.60f + 0.105f * static_cast<float>(i);
                h = std::min(h, Capsule(q, {x, 0.50f + 0.02f * static_cast<float>(i)}, {x, 0.62f}, 0.07f));
            }
            h = std::min(h, RoundBox(q, {0.58f, 0.72f}, {0.22f, 0.17f}, 0.09f));  // the palm
            h = std::min(h, Capsule(q, {0.38f, 0.74f}, {0.26f, 0.60f}, 0.07f));  // the thumb
            return h;
        };
        const float h = hand(p);
        // Subtracting 0.035 grows the silhouette by that much on every side. It has to be added
        // before the fill, which then covers all but the rim.
        l.Add(h - 0.035f, Vector4(0.12f, 0.13f, 0.16f, 1.0f));  // a dark outline reads on any screen
        l.Add(h, Vector4(1.0f, 0.97f, 0.90f, 1.0f));
        // A cuff at the wrist.
        l.Add(RoundBox(p, {0.58f, 0.90f}, {0.2f, 0.055f}, 0.03f), Vector4(0.96f, 0.62f, 0.12f, 1.0f));
        *d = l.distance;
        return l.color;
    });
}

Picture ProceduralIcons::Foreman(int size) {
    return Paint(size, [size](Vector2 p, float* d) {
        Layered l(0.5f / static_cast<float>(size));
        // The order of the shapes matters from here on: each one paints over those before it.
        l.Add(Disc(p, {0.5f, 0.5f}, 0.48f), Vector4(0.20f, 0.42f, 0.70f, 1.0f));  // the badge
        // Runs from y 0.81 to 1.05, so the picture's bottom border cuts it off.
        l.Add(Box(p, {0.5f, 0.93f}, {0.3f, 0.12f}), Vector4(0.96f, 0.55f, 0.10f, 1.0f));  // a hi-vis collar
        l.Add(Disc(p, {0.5f, 0.6f}, 0.23f), Vector4(0.94f, 0.76f, 0.60f, 1.0f));  // the face
        for (float x : {0.42f, 0.58f}) l.Add(Disc(p, {x, 0.6f}, 0.03f), Vector4(0.15f, 0.12f, 0.1f, 1.0f));
        // A smile: the lower part of a thin ring.
        const float ring = std::abs(glm::length(p - Vector2(0.5f, 0.64f)) - 0.1f) - 0.018f;
        // The ring is 0.036 thick around a radius of 0.1; skipping it above y 0.68 leaves just the
        // bottom arc, down to about 0.76.
        if (p.y > 0.68f) l.Add(ring, Vector4(0.45f, 0.18f, 0.15f, 1.0f));
        // The hard hat: a dome over the brow and a brim.
        const float dome = std::max(Disc(p, {0.5f, 0.5f}, 0.25f), p.y - 0.48f);
        l.Add(dome, Vector4(1.0f, 0.82f, 0.10f, 1.0f));
        // Spans y 0.445 to 0.525 and is added after the dome, so it hides the dome's flat cut at
        // 0.48.
        l.Add(RoundBox(p, {0.5f, 0.485f}, {0.31f, 0.04f}, 0.03f), Vector4(0.93f, 0.70f, 0.05f, 1.0f));
        l.Add(Box(p, {0.5f, 0.36f}, {0.03f, 0.11f}), Vector4(0.93f, 0.70f, 0.05f, 1.0f));  // its ridge
        *d = l.distance;
        return l.color;
    });
}

Picture ProceduralIcons::RoundedPanel(int width, int height, float radius) {
    const Vector2 half(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    // Limits the radius to half the shorter side: a 40 x 20 panel turns 30 into 10.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    // `half` is also the centre. Taking one pixel off each side leaves a transparent border: at
    // width 40 and radius 5 the shape spans 1 to 39, so the first pixel's centre at 0.5 gets alpha
    // 0 and the next one's, at 1.5, gets 1 along the straight sides.
    return PaintPixels(width, height, [half, radius](Vector2 p, float* d) {
        *d = RoundBox(p, half, half - Vector2(1.0f), radius);
        return Vector4(1.0f);
    });
}
