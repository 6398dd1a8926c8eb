/*
 * Paints round map badges pixel by pixel and stores them in the sprite library under "map_" names.
 * Each place has a function returning a stack of coloured shapes, written as signed distance
 * functions; Badge puts a rim and a disc beneath them and turns the whole into RGBA bytes.
 * RegisterMapIcons drives this and has to run before MapIconFor is asked for a name, because that
 * lookup sees just what the library already holds.
 */
#include "content/scenes/MapIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/IconShapes.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/Math.h"

namespace {

using Picture = SpriteLibrary::Picture;
// Side of the square picture in pixels. Shapes use 0..1 units, so another value changes the
// sharpness but not the drawings.
constexpr int kSize = 128;

// One shape in one colour; a second colour needs another layer. Position in the list is paint
// order, later ones on top.
struct Layer {
    std::function<float(Vector2)> distance;  // signed, negative inside, in 0..1 units (y down)
    Vector4 colour;
};

using iconshapes::Box;
using iconshapes::Capsule;
using iconshapes::Disc;
using iconshapes::Triangle;

Vector4 Rgb(int r, int g, int b) {
    return Vector4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

const Vector4 kWhite(1.0f);

// The badge (rim and disc) under the picture's layers, painted in order with a soft pixel edge.
Picture Badge(const Vector4& colour, const std::vector<Layer>& picture) {
    // The rim is what the inner disc leaves visible of the white one: 0.48 - 0.42 = 0.06, about
    // 7.7 pixels. Picture layers are not clipped to the disc, so their coordinates have to stay
    // inside it.
    std::vector<Layer> layers = {{[](Vector2 p) { return Disc(p, Vector2(0.5f), 0.48f); }, kWhite},
                                 {[](Vector2 p) { return Disc(p, Vector2(0.5f), 0.42f); }, colour}};
    layers.insert(layers.end(), picture.begin(), picture.end());
    Picture out;
    out.width = out.height = kSize;
    out.rgba.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
    const float pixel = 1.0f / kSize;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Vector2 uv((x + 0.5f) * pixel, (y + 0.5f) * pixel);
            Vector3 rgb(0.0f);
            float alpha = 0.0f;
            for (const Layer& l : layers) {
                // Coverage is 0.5 on the outline, 1 from half a pixel inside and 0 from half a
                // pixel outside, so an edge blends across one pixel. The layer's own alpha scales
                // the result.
                const float a = std::clamp(0.5f - l.distance(uv) / pixel, 0.0f, 1.0f) * l.colour.a;
                // The running colour is premultiplied by coverage: a white edge with a = 0.5 over
                // nothing gives rgb 0.5 and alpha 0.5.
                rgb = rgb * (1.0f - a) + Vector3(l.colour) * a;
                alpha = alpha + a * (1.0f - alpha);
            }
            uint8_t* o = &out.rgba[(static_cast<size_t>(y) * kSize + x) * 4];
            // Dividing by alpha restores the straight colour, 0.5 / 0.5 = 1, so the soft rim stays
            // white instead of turning grey. The 1e-3 floor prevents 0 / 0 in the empty corners,
            // which become zero bytes.
            for (int k = 0; k < 3; ++k)
                o[k] = static_cast<uint8_t>(std::lround(std::clamp(rgb[k] / std::max(alpha, 1e-3f), 0.0f, 1.0f) * 255));
            o[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    return out;
}

// The door has to follow the wall and the slats the door, or they would be covered. std::min of
// two signed distances is the union of both shapes.
std::vector<Layer> Garage() {
    return {{[](Vector2 p) { return Triangle(p, {0.22f, 0.46f}, {0.5f, 0.24f}, {0.78f, 0.46f}); }, kWhite},
            {[](Vector2 p) { return Box(p, {0.5f, 0.58f}, {0.24f, 0.14f}); }, kWhite},
            {[](Vector2 p) { return Box(p, {0.5f, 0.62f}, {0.14f, 0.1f}); }, Rgb(40, 90, 140)},
            {[](Vector2 p) { return std::min(Box(p, {0.5f, 0.58f}, {0.14f, 0.012f}),
                                             Box(p, {0.5f, 0.65f}, {0.14f, 0.012f})); },
             Rgb(200, 220, 240)}};
}

std::vector<Layer> Forest() {
    std::vector<Layer> l;
    // x places a pine and s scales the width of its crown but not its height: 0.14 * 0.9 = 0.126
    // to each side.
    for (const auto& [x, s] : {std::pair{0.36f, 0.9f}, std::pair{0.62f, 1.0f}}) {
        // The values are captured by copy because Badge evaluates the shapes after this loop has
        // ended.
        l.push_back({[x, s](Vector2 p) { return Box(p, {x, 0.7f}, {0.025f, 0.06f}); }, Rgb(120, 80, 40)});
        l.push_back({[x, s](Vector2 p) {
                         return std::min(Triangle(p, {x - 0.14f * s, 0.66f}, {x, 0.3f}, {x + 0.14f * s, 0.66f}),
                                         Triangle(p, {x - 0.1f * s, 0.5f}, {x, 0.22f}, {x + 0.1f * s, 0.5f}));
                     },
                     Rgb(20, 90, 50)});
    }
    return l;
}

// `heap` is the one colour that differs between the mines. For the wheel, std::abs folds the
// disc's distance around its outline, and taking off 0.02 leaves a ring from radius 0.05 to 0.09.
std::vector<Layer> Mine(const Vector4& heap) {
    return {{[](Vector2 p) {
                 return std::min({Capsule(p, {0.36f, 0.68f}, {0.46f, 0.28f}, 0.025f),
                                  Capsule(p, {0.58f, 0.68f}, {0.48f, 0.28f}, 0.025f),
                                  Capsule(p, {0.4f, 0.5f}, {0.54f, 0.5f}, 0.02f)});
             },
             kWhite},
            {[](Vector2 p) { return std::abs(Disc(p, {0.47f, 0.28f}, 0.07f)) - 0.02f; }, kWhite},
            {[](Vector2 p) { return Triangle(p, {0.5f, 0.74f}, {0.65f, 0.52f}, {0.8f, 0.74f}); }, heap},
            {[](Vector2 p) { return Box(p, {0.5f, 0.75f}, {0.3f, 0.02f}); }, kWhite}};
}

std::vector<Layer> Sawmill() {
    return {{[](Vector2 p) {
                 const Vector2 d = p - Vector2(0.5f, 0.4f);
                 // Twelve cosine waves around the circle move the edge between radius 0.15 and
                 // 0.19. The factor has to be a whole number, or the teeth would break where atan2
                 // jumps from pi to -pi.
                 const float teeth = 0.02f * std::cos(std::atan2(d.y, d.x) * 12.0f);
                 return glm::length(d) - 0.17f - teeth;
             },
             kWhite},
            {[](Vector2 p) { return Disc(p, {0.5f, 0.4f}, 0.05f); }, Rgb(180, 120, 40)},
            {[](Vector2 p) {
                 return std::min({Box(p, {0.5f, 0.66f}, {0.22f, 0.03f}), Box(p, {0.5f, 0.74f}, {0.22f, 0.03f})});
             },
             Rgb(240, 200, 130)}};
}

// Both smoke puffs share one layer, so the 0.7 alpha is applied once even where they meet.
std::vector<Layer> Ironworks() {
    return {{[](Vector2 p) {
                 return std::min({Box(p, {0.5f, 0.64f}, {0.24f, 0.1f}), Box(p, {0.36f, 0.42f}, {0.04f, 0.14f}),
                                  Box(p, {0.52f, 0.46f}, {0.04f, 0.1f})});
             },
             kWhite},
            {[](Vector2 p) { return std::min(Disc(p, {0.4f, 0.24f}, 0.05f), Disc(p, {0.48f, 0.2f}, 0.04f)); },
             Vector4(1.0f, 1.0f, 1.0f, 0.7f)},
            {[](Vector2 p) { return std::min(Box(p, {0.42f, 0.66f}, {0.04f, 0.05f}), Box(p, {0.6f, 0.66f}, {0.04f, 0.05f})); },
             Rgb(250, 150, 60)}};
}

std::vector<Layer> Market() {
    std::vector<Layer> l = {{[](Vector2 p) { return Box(p, {0.5f, 0.62f}, {0.2f, 0.12f}); }, kWhite},
                            {[](Vector2 p) { return Box(p, {0.5f, 0.64f}, {0.14f, 0.06f}); }, Rgb(120, 60, 140)}};
    for (int i = 0; i < 4; ++i) {
        // Centres fall at 0.32, 0.44, 0.56 and 0.68; with 0.06 to each side, neighbouring awning
        // pieces just touch.
        const float x = 0.32f + 0.12f * static_cast<float>(i);
        l.push_back({[x](Vector2 p) { return Triangle(p, {x - 0.06f, 0.46f}, {x, 0.32f}, {x + 0.06f, 0.46f}); },
                     i % 2 ? kWhite : Rgb(230, 80, 70)});
    }
    return l;
}

}  // namespace

std::string MapIconFor(const std::string& key, bool factory) {
    const std::string own = "map_" + key;
    // A key without a picture of its own falls back by kind; the fallback name is returned without
    // a lookup.
    if (SpriteLibrary::Current().Find(own)) return own;
    return factory ? "map_factory" : "map_source";
}

void RegisterMapIcons() {
    SpriteLibrary& lib = SpriteLibrary::Current();
    auto add = [&lib](const std::string& name, const std::function<Picture()>& paint) {
        // Looking up first also skips the painting, so a repeated call costs a few lookups.
        if (!lib.Find(name)) lib.Register(name, paint());
    };
    const Vector4 source = Rgb(39, 174, 96), factory = Rgb(230, 126, 34);
    add("map_garage", [] { return Badge(Rgb(52, 152, 219), Garage()); });
    add("map_forest", [=] { return Badge(source, Forest()); });
    add("map_coal_mine", [=] { return Badge(source, Mine(Rgb(30, 30, 34))); });
    add("map_ore_mine", [=] { return Badge(source, Mine(Rgb(170, 80, 50))); });
    add("map_source", [=] { return Badge(source, Mine(Rgb(120, 120, 120))); });
    add("map_sawmill", [=] { return Badge(factory, Sawmill()); });
    add("map_ironworks", [=] { return Badge(factory, Ironworks()); });
    add("map_factory", [=] { return Badge(factory, Ironworks()); });
    add("map_market", [] { return Badge(Rgb(155, 89, 182), Market()); });
}
