#include "content/scenes/WorldLand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "content/models/BlockLetters.h"
#include "content/models/PlaceModels.h"
#include "content/models/SceneryModels.h"
#include "content/models/StaticMeshBuilder.h"
#include "content/templates/TemplateParts.h"
#include "content/world/SceneryGenerator.h"
#include "core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/runtime/GameObject.h"

namespace WorldLand {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
// Heights of the flat layers over the ground, far enough apart for the depth buffer at a
// distance: areas, shoulders, asphalt, markings.
constexpr float kAreaLift = 0.01f;
constexpr float kShoulderLift = 0.035f;
constexpr float kAsphaltLift = 0.06f;
constexpr float kMarkingLift = 0.085f;
constexpr float kShoulder = 1.2f;  // gravel each side of the asphalt
// The places are landmarks: drawn much further than the land's small pieces.
constexpr float kPlaceDistance = 500.0f;
constexpr float kMarkingDistance = 180.0f;

MaterialPtr Rgb(int r, int g, int b) { return TemplateParts::Colour(r, g, b); }
MaterialPtr Rgb(const Vector3& c) { return Rgb(int(c.x), int(c.y), int(c.z)); }

Vector2 Xz(const Vector3& v) { return {v.x, v.z}; }
float HeadingOf(const Vector2& dir) { return glm::degrees(std::atan2(dir.x, dir.y)); }

// A flat polygon facing up at height y, as a fan from the corners' average.
Mesh FlatPolygon(const std::vector<Vector2>& outline, float y) {
    Mesh m;
    if (outline.size() < 3) return m;
    Vector2 c(0.0f);
    for (const Vector2& p : outline) c += p;
    c /= static_cast<float>(outline.size());
    m.vertices.emplace_back(c.x, y, c.y);
    for (const Vector2& p : outline) m.vertices.emplace_back(p.x, y, p.y);
    m.normals.assign(m.vertices.size(), Vector3(0, 1, 0));
    const auto n = static_cast<uint32_t>(outline.size());
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t a = 1 + i, b = 1 + (i + 1) % n;
        // Face up whichever way the outline runs.
        const Vector3 cross = glm::cross(m.vertices[a] - m.vertices[0], m.vertices[b] - m.vertices[0]);
        if (cross.y >= 0.0f)
            m.indices.insert(m.indices.end(), {0, a, b});
        else
            m.indices.insert(m.indices.end(), {0, b, a});
    }
    m.MarkChanged();
    return m;
}

// A flat ring facing up at height y, between radii `inner` and `outer`.
Mesh Ring(const Vector2& c, float inner, float outer, int segments, float y) {
    Mesh m;
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const Vector2 d(std::cos(a), std::sin(a));
        m.vertices.emplace_back(c.x + d.x * inner, y, c.y + d.y * inner);
        m.vertices.emplace_back(c.x + d.x * outer, y, c.y + d.y * outer);
    }
    m.normals.assign(m.vertices.size(), Vector3(0, 1, 0));
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
        const uint32_t i0 = 2 * i, o0 = i0 + 1, i1 = i0 + 2, o1 = i0 + 3;
        for (const auto& tri : {std::array<uint32_t, 3>{i0, o0, o1}, std::array<uint32_t, 3>{i0, o1, i1}}) {
            const Vector3 cross = glm::cross(m.vertices[tri[1]] - m.vertices[tri[0]], m.vertices[tri[2]] - m.vertices[tri[0]]);
            if (cross.y >= 0.0f)
                m.indices.insert(m.indices.end(), {tri[0], tri[1], tri[2]});
            else
                m.indices.insert(m.indices.end(), {tri[0], tri[2], tri[1]});
        }
    }
    m.MarkChanged();
    return m;
}

std::vector<Vector2> Circle(const Vector2& c, float r, int segments) {
    std::vector<Vector2> out;
    for (int i = 0; i < segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(c + Vector2(std::cos(a), std::sin(a)) * r);
    }
    return out;
}

void Strip(StaticMeshBuilder& b, const Vector2& from, const Vector2& to, float y, float width, const MaterialPtr& m,
           float drawDistance = 0.0f) {
    const MeshPtr mesh = ProceduralMeshes::RoadStrip({{from.x, y, from.y}, {to.x, y, to.y}}, width);
    b.Add(*mesh, Matrix4(1.0f), m, false, drawDistance);
}

// The ground beyond the barrier, out to where fog hides it, raised into the scenery's hills.
// The drivable square stays flat (its own plane); this ring starts at its edge.
void BuildOuterLand(StaticMeshBuilder& b, const WorldLayout& layout, const SceneryLayout& scenery) {
    const float inner = layout.size * 0.5f;
    const float outer = inner + 500.0f;
    const float cell = 50.0f;
    auto height = [&](float x, float z) {
        if (std::abs(x) <= inner && std::abs(z) <= inner) return 0.0f;
        float h = 0.0f;
        for (const SceneryHill& hill : scenery.hills) {
            const float d = glm::length(Vector2(x, z) - hill.centre) / hill.radius;
            if (d < 1.0f) {
                const float t = 1.0f - d * d;
                h = std::max(h, hill.height * t * t);
            }
        }
        return h;
    };
    // The drivable square: flat tiles of one cell each, two triangles apiece (the fog is worked
    // out per vertex, 50 m apart; finer tiles cost llvmpipe a shaded block per tiny far triangle).
    const MeshPtr tile = ProceduralMeshes::Plane(StaticMeshBuilder::kCellSize, StaticMeshBuilder::kCellSize, 1, 1);
    const int tiles = static_cast<int>(std::ceil(layout.size / StaticMeshBuilder::kCellSize));
    const float tileSize = layout.size / static_cast<float>(tiles);
    const float scale = tileSize / StaticMeshBuilder::kCellSize;
    for (int i = 0; i < tiles; ++i)
        for (int j = 0; j < tiles; ++j) {
            const Vector3 at(-inner + (i + 0.5f) * tileSize, 0.0f, -inner + (j + 0.5f) * tileSize);
            b.Add(*tile, glm::translate(Matrix4(1.0f), at) * glm::scale(Matrix4(1.0f), Vector3(scale, 1.0f, scale)),
                  Rgb(104, 142, 82), false);
        }
    Mesh low, mid, high;
    const int n = static_cast<int>(std::ceil(2.0f * outer / cell));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float x0 = -outer + i * cell, z0 = -outer + j * cell, x1 = x0 + cell, z1 = z0 + cell;
            if (x0 >= -inner && x1 <= inner && z0 >= -inner && z1 <= inner) continue;
            const Vector3 p[4] = {{x0, height(x0, z0), z0}, {x1, height(x1, z0), z0}, {x1, height(x1, z1), z1},
                                  {x0, height(x0, z1), z1}};
            for (const auto& tri : {std::array<int, 3>{0, 3, 2}, std::array<int, 3>{0, 2, 1}}) {
                const Vector3 a = p[tri[0]], bb = p[tri[1]], c = p[tri[2]];
                Vector3 normal = glm::normalize(glm::cross(bb - a, c - a));
                const bool flip = normal.y < 0.0f;
                if (flip) normal = -normal;
                const float avg = (a.y + bb.y + c.y) / 3.0f;
                Mesh& m = avg < 12.0f ? low : avg < 30.0f ? mid : high;
                const auto base = static_cast<uint32_t>(m.vertices.size());
                m.vertices.insert(m.vertices.end(), {a, flip ? c : bb, flip ? bb : c});
                m.normals.insert(m.normals.end(), {normal, normal, normal});
                m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
            }
        }
    for (Mesh* m : {&low, &mid, &high}) m->MarkChanged();
    b.Add(low, Matrix4(1.0f), Rgb(100, 140, 80), false);
    b.Add(mid, Matrix4(1.0f), Rgb(90, 124, 72), false);
    b.Add(high, Matrix4(1.0f), Rgb(138, 140, 112), false);
}

void BuildAreas(StaticMeshBuilder& b, const SceneryLayout& scenery) {
    int layer = 0;
    for (const SceneryArea& a : scenery.areas) {
        // Each later area a hair above the earlier ones, all under the roads.
        const float y = kAreaLift + 0.0004f * static_cast<float>(layer++ % 40);
        b.Add(FlatPolygon(a.outline, y), Matrix4(1.0f), Rgb(a.rgb), false);
        if (a.kind == SceneryArea::Kind::Water) {
            // A sandy shore round the water, and the water a little lighter in its middle.
            std::vector<Vector2> inner;
            Vector2 c(0.0f);
            for (const Vector2& p : a.outline) c += p;
            c /= static_cast<float>(a.outline.size());
            for (const Vector2& p : a.outline) inner.push_back(c + (p - c) * 0.6f);
            b.Add(FlatPolygon(inner, y + 0.002f), Matrix4(1.0f), Rgb(a.rgb + Vector3(16, 20, 18)), false);
        }
    }
}

void BuildRoads(StaticMeshBuilder& b, const WorldLayout& layout) {
    const auto& nodes = layout.roads.nodes();
    const MaterialPtr asphalt = Rgb(66, 68, 74);
    const MaterialPtr gravel = Rgb(158, 150, 132);
    const MaterialPtr white = Rgb(236, 236, 230);
    const MaterialPtr yellow = Rgb(238, 196, 64);
    auto patchRadius = [&](int node, float width) {
        return layout.roads.RoadsAt(node).size() >= 2 ? width * 0.85f : 0.0f;
    };
    for (const auto& road : layout.roads.roads()) {
        const Vector2 a = Xz(nodes[road.a].position), bb = Xz(nodes[road.b].position);
        const float length = glm::length(bb - a);
        if (length < 1.0f) continue;
        const Vector2 dir = (bb - a) / length;
        const Vector2 right(dir.y, -dir.x);
        const float w = road.width;
        // The gravel only either side of the asphalt, not under it: one layer fewer to shade.
        for (float side : {-1.0f, 1.0f}) {
            const Vector2 off = right * side * (w + kShoulder) * 0.5f;
            Strip(b, a + off, bb + off, kShoulderLift, kShoulder, gravel);
        }
        Strip(b, a, bb, kAsphaltLift, w, asphalt);
        // Markings stop short of the junction patches and of a dead end.
        const float ta = std::max(patchRadius(road.a, w), 2.0f) + 1.0f;
        const float tb = std::max(patchRadius(road.b, w), 2.0f) + 1.0f;
        if (length <= ta + tb + 2.0f) continue;
        const Vector2 s = a + dir * ta, e = bb - dir * tb;
        // Markings are thin: far off they would be slivers llvmpipe shades block by block, so
        // they come in pieces of a cell's length that end at kMarkingDistance.
        const float span = glm::length(e - s);
        for (float side : {-1.0f, 1.0f}) {
            const Vector2 off = right * side * (w * 0.5f - 0.45f);
            for (float d = 0.0f; d < span; d += StaticMeshBuilder::kCellSize)
                Strip(b, s + dir * d + off, s + dir * std::min(d + StaticMeshBuilder::kCellSize, span) + off, kMarkingLift,
                      0.2f, white, kMarkingDistance);
        }
        for (float d = ta + 1.0f; d + 3.0f < length - tb; d += 9.0f)
            Strip(b, a + dir * d, a + dir * (d + 3.0f), kMarkingLift, 0.18f, yellow, kMarkingDistance);
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        const auto& at = layout.roads.RoadsAt(static_cast<int>(i));
        if (at.empty()) continue;
        const float w = layout.roads.roads()[at.front()].width;
        const Vector2 c = Xz(nodes[i].position);
        const float r = at.size() >= 2 ? w * 0.85f : w * 0.5f;
        b.Add(Ring(c, r, r + kShoulder, 28, kShoulderLift - 0.004f), Matrix4(1.0f), gravel, false);
        b.Add(FlatPolygon(Circle(c, r, 28), kAsphaltLift + 0.006f), Matrix4(1.0f), asphalt, false);
    }
}

// Colours of each place's front building, the one that stands over its collider.
struct PlaceLook {
    Vector3 wall, roof;
};
PlaceLook LookOf(const std::string& style) {
    if (style == "forest") return {{150, 106, 66}, {90, 60, 40}};
    if (style == "sawmill") return {{188, 140, 92}, {110, 70, 50}};
    if (style == "coal_mine") return {{120, 116, 110}, {60, 60, 66}};
    if (style == "ore_mine") return {{176, 132, 100}, {120, 60, 50}};
    if (style == "ironworks") return {{160, 164, 170}, {80, 84, 92}};
    if (style == "market") return {{232, 214, 180}, {190, 64, 52}};
    return {{214, 218, 222}, {46, 96, 160}};  // the garage
}

// A point's look: its front building over the collider's footprint, its yard behind with the
// same props as its loading bay, a gate over the spur and a sign for the arriving driver.
void BuildPlace(GameObject* parent, StaticMeshBuilder& builder, const WorldLayout& layout, const WorldPoint& p,
                unsigned seed) {
    const int node = *layout.roads.FindNode(p.node);
    const auto& spur = layout.roads.roads()[layout.roads.RoadsAt(node).front()];
    const int other = spur.a == node ? spur.b : spur.a;
    const Vector3 end = layout.roads.nodes()[node].position;
    const Vector3 out = glm::normalize(layout.roads.nodes()[other].position - end);
    const Vector2 out2 = Xz(out);
    const float facing = HeadingOf(-out2);  // local +z points away from the road: fronts (-z) face it
    GameObject* root = GameObject::Create("Place_" + p.key, parent);
    const std::string style = p.key;
    const PlaceLook look = LookOf(style);

    // The front building: the same footprint as the collider WorldScene puts there.
    PlaceModels::Hall(root, p.building, p.buildingSize, facing, look.wall, look.roof);

    // The yard behind it, filled like the loading bay.
    const SceneryGenerator::PlaceGround ground = SceneryGenerator::PlaceGroundOf(layout, p);
    const float yardDepth = ground.extent.y - (p.buildingSize.z + 6.0f);
    const Vector3 yardCentre = end - out * (p.buildingSize.z + 6.0f + yardDepth * 0.5f);
    GameObject* yard = GameObject::Create("Yard", root);
    yard->transform().SetPosition(yardCentre);
    yard->transform().SetRotation(math::Euler({0.0f, facing, 0.0f}));
    PlaceModels::Build(yard, style, Vector3(0.0f), {ground.extent.x - 6.0f, yardDepth - 4.0f}, seed);
    // Yard ground, so the place reads as a place from afar.
    {
        const float hx = ground.extent.x * 0.5f, hz = ground.extent.y * 0.5f;
        const Vector2 c = Xz(ground.centre);
        const Vector2 along = out2, across(out2.y, -out2.x);
        std::vector<Vector2> rect = {c - across * hx - along * hz, c + across * hx - along * hz,
                                     c + across * hx + along * hz, c - across * hx + along * hz};
        GameObject* floor = GameObject::Create("YardGround", root);
        auto mesh = std::make_shared<Mesh>(FlatPolygon(rect, kAreaLift + 0.02f));
        floor->AddComponent<MeshRenderer>(mesh, Rgb(style == "coal_mine" ? Vector3(104, 100, 92)
                                                    : style == "ore_mine" ? Vector3(150, 120, 90)
                                                    : style == "forest"   ? Vector3(120, 104, 70)
                                                                          : Vector3(150, 146, 136)))
            ->SetStatic(true);
        floor->GetComponent<MeshRenderer>()->SetCastShadows(false);
    }

    // The gate over the spur and the sign beside it, for the driver coming in (heading -out).
    const std::string title = SceneryGenerator::Title(p.key);
    const float half = spur.width * 0.5f + 0.8f;
    GameObject* gate = GameObject::Create("PlaceGate", root);
    gate->transform().SetPosition(end + out * 24.0f);
    gate->transform().SetRotation(math::Euler({0.0f, HeadingOf(-out2), 0.0f}));
    const MaterialPtr post = Rgb(70, 72, 80);
    const MaterialPtr beam = Rgb(look.roof);
    for (float s : {-1.0f, 1.0f}) {
        GameObject* o = GameObject::Create("Post", gate);
        o->transform().SetLocalPosition({s * half, 3.6f, 0.0f});
        o->AddComponent<MeshRenderer>(ProceduralMeshes::Box({0.5f, 7.2f, 0.5f}), post)->SetStatic(true);
    }
    const float cell = 0.22f;
    const float beamWidth = std::max(half * 2.0f + 0.5f, BlockLetters::Width(title, cell) + 1.2f);
    GameObject* board = GameObject::Create("Beam", gate);
    board->transform().SetLocalPosition({0.0f, 7.0f, 0.0f});
    board->AddComponent<MeshRenderer>(ProceduralMeshes::Box({beamWidth, 2.0f, 0.3f}), beam)->SetStatic(true);
    BlockLetters::Build(gate, title, {0.0f, 7.0f, -0.16f}, cell, Rgb(250, 246, 230));

    ScenerySign sign;
    sign.lines = {title};
    const Vector2 right(-out2.y, out2.x);  // the right of a driver heading -out
    const Vector2 at = Xz(end + out * 40.0f) + right * (spur.width * 0.5f + 3.0f);
    sign.position = {at.x, 0.0f, at.y};
    sign.heading = HeadingOf(-out2);
    SceneryModels::Sign(builder, sign);
}

}  // namespace

GameObject* Build(const WorldLayout& layout, const SceneryLayout& scenery) {
    GameObject* land = GameObject::Create("Land");
    StaticMeshBuilder flat, solid;
    BuildOuterLand(flat, layout, scenery);
    BuildAreas(flat, scenery);
    BuildRoads(flat, layout);
    for (const SceneryItem& item : scenery.items) SceneryModels::Add(solid, item);

    for (const ScenerySign& sign : scenery.signs) SceneryModels::Sign(solid, sign);
    GameObject* places = GameObject::Create("Places", land);
    unsigned seed = scenery.seed;
    for (const WorldPoint& p : layout.points) BuildPlace(places, solid, layout, p, seed++);
    solid.Absorb(places, kPlaceDistance);

    const size_t triangles = flat.triangleCount() + solid.triangleCount();
    const int renderers = flat.Build(land, "Ground") + solid.Build(land, "Scenery");
    Tarnwick::Log::Info("World land: " + std::to_string(scenery.items.size()) + " items, " +
                        std::to_string(scenery.areas.size()) + " areas, " + std::to_string(triangles) +
                        " triangles in " + std::to_string(renderers) + " static meshes");
    return land;
}

}  // namespace WorldLand
