#include "content/models/SceneryModels.h"

#include <cmath>
#include <map>
#include <numbers>

#include "content/models/BlockLetters.h"
#include "content/templates/TemplateParts.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/runtime/GameObject.h"

namespace SceneryModels {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// One flat triangle whose front faces away from `inside` (a point within the solid).
void Tri(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside) {
    Vector3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len <= 1e-8f) return;
    n /= len;
    const bool flip = glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f;
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, flip ? c : b, flip ? b : c});
    for (int i = 0; i < 3; ++i) m.normals.push_back(flip ? -n : n);
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A cone on the ground plane of its own frame: base ring at y = 0, apex at y = height.
MeshPtr Cone(float radius, float height, int segments, bool withBase = true) {
    auto m = std::make_shared<Mesh>();
    const Vector3 apex(0.0f, height, 0.0f), inside(0.0f, height * 0.3f, 0.0f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
        const Vector3 p0(std::cos(a0) * radius, 0.0f, std::sin(a0) * radius);
        const Vector3 p1(std::cos(a1) * radius, 0.0f, std::sin(a1) * radius);
        Tri(*m, p0, p1, apex, inside);
        if (withBase) Tri(*m, p0, p1, Vector3(0.0f), inside + Vector3(0.0f, 1.0f, 0.0f));
    }
    m->MarkChanged();
    return m;
}

// A faceted crown or stone: two rings of `segments` corners (the lower wider) between a
// bottom point and a low top point, the corners pushed in and out by `lumps` so crowns and
// stones are not all alike. Unit size: 1 across the lower ring's radius, 1 high.
MeshPtr Gem(float radius, float height, int segments, float lumps, unsigned salt) {
    auto m = std::make_shared<Mesh>();
    const Vector3 top(0.0f, height, 0.0f), bottom(0.0f), inside(0.0f, height * 0.5f, 0.0f);
    std::vector<Vector3> lower, upper;
    for (int i = 0; i < segments; ++i) {
        const float a = kTau * i / segments;
        const float k = 1.0f + lumps * std::sin(a * 3.0f + static_cast<float>(salt) * 1.7f);
        lower.emplace_back(std::cos(a) * radius * k, height * 0.35f, std::sin(a) * radius * k);
        const float b = a + kTau * 0.5f / segments;
        upper.emplace_back(std::cos(b) * radius * 0.78f * k, height * 0.72f, std::sin(b) * radius * 0.78f * k);
    }
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        Tri(*m, lower[i], lower[j], bottom, inside);
        Tri(*m, lower[i], lower[j], upper[i], inside);
        Tri(*m, upper[i], upper[j], lower[j], inside);
        Tri(*m, upper[i], upper[j], top, inside);
    }
    m->MarkChanged();
    return m;
}

// A roof: a triangular prism along z, `width` across at its foot (y = 0), `rise` high.
MeshPtr Prism(float width, float rise, float length) {
    auto m = std::make_shared<Mesh>();
    const float hw = width * 0.5f, hl = length * 0.5f;
    const Vector3 inside(0.0f, rise * 0.3f, 0.0f);
    const Vector3 l0(-hw, 0, -hl), r0(hw, 0, -hl), t0(0, rise, -hl), l1(-hw, 0, hl), r1(hw, 0, hl), t1(0, rise, hl);
    Tri(*m, l0, r0, t0, inside);
    Tri(*m, l1, r1, t1, inside);
    Tri(*m, l0, t0, t1, inside);
    Tri(*m, l0, t1, l1, inside);
    Tri(*m, r0, t0, t1, inside);
    Tri(*m, r0, t1, r1, inside);
    m->MarkChanged();
    return m;
}

// An open five-sided tube, centred like ProceduralMeshes::Cylinder (radius 0.5, 1 high): a trunk
// or pole needs no caps (its foot is in the ground, its top under a crown or a lamp).
MeshPtr Trunk(int segments) {
    auto m = std::make_shared<Mesh>();
    const Vector3 inside(0.0f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
        const Vector3 p0(std::cos(a0) * 0.5f, -0.5f, std::sin(a0) * 0.5f), p1(std::cos(a1) * 0.5f, -0.5f, std::sin(a1) * 0.5f);
        const Vector3 up(0.0f, 1.0f, 0.0f);
        Tri(*m, p0, p1, p1 + up, inside);
        Tri(*m, p0, p1 + up, p0 + up, inside);
    }
    m->MarkChanged();
    return m;
}

// A unit square in x-y facing -z (toward a reader on the -z side).
MeshPtr Plate() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
    m->normals.assign(4, Vector3(0.0f, 0.0f, -1.0f));
    // (b - a) x (c - a) = x x y: -z in this left-handed frame's convention of Mesh.h.
    m->indices = {0, 2, 1, 0, 3, 2};
    m->MarkChanged();
    return m;
}

MaterialPtr Rgb(int r, int g, int b) { return TemplateParts::Colour(r, g, b); }

// Shared local meshes, made once.
struct Meshes {
    MeshPtr unitBox = ProceduralMeshes::Box(Vector3(1.0f));
    MeshPtr trunk = Trunk(5);
    MeshPtr cone = Cone(1.0f, 1.0f, 6, /*withBase=*/false);  // a pine's tiers: their bases hide under the next
    MeshPtr crown[3] = {Gem(1.0f, 1.0f, 7, 0.12f, 1), Gem(1.0f, 1.0f, 7, 0.15f, 2), Gem(1.0f, 1.0f, 6, 0.1f, 3)};
    MeshPtr rock[3] = {Gem(1.0f, 1.0f, 5, 0.25f, 4), Gem(1.0f, 1.0f, 6, 0.3f, 5), Gem(1.0f, 1.0f, 5, 0.2f, 6)};
    MeshPtr roof = Prism(1.0f, 1.0f, 1.0f);
    MeshPtr silo = ProceduralMeshes::Cylinder(0.5f, 1.0f, 10);
    MeshPtr siloCap = Cone(1.0f, 1.0f, 10);
    MeshPtr plate = Plate();
};
const Meshes& Shared() {
    static const Meshes meshes;
    return meshes;
}

// Places a unit-sized local mesh scaled by `size` with its local origin at `at` (item frame).
struct Placer {
    StaticMeshBuilder& builder;
    Matrix4 frame;
    float drawDistance;
    void Put(const MeshPtr& mesh, const Vector3& at, const Vector3& size, const MaterialPtr& material, bool casts = true,
             const Quaternion& turn = Quaternion(1, 0, 0, 0)) {
        const Matrix4 local = glm::translate(Matrix4(1.0f), at) * glm::mat4_cast(turn) * glm::scale(Matrix4(1.0f), size);
        builder.Add(*mesh, frame * local, material, casts, drawDistance);
    }
};

void TreeShape(Placer& p, int kind, float h) {
    const Meshes& m = Shared();
    switch (kind % 4) {
        case 0: {  // pine: a dark trunk under three stacked cones
            p.Put(m.trunk, {0, h * 0.15f, 0}, {0.45f, h * 0.3f, 0.45f}, Rgb(104, 74, 48));
            const MaterialPtr green = Rgb(38, 98, 60);
            for (int t = 0; t < 3; ++t)
                p.Put(m.cone, {0, h * (0.22f + 0.22f * t), 0}, {h * (0.3f - 0.07f * t), h * 0.4f, h * (0.3f - 0.07f * t)},
                      green);
            break;
        }
        case 1:  // broadleaf: a round crown of two lumps
            p.Put(m.trunk, {0, h * 0.2f, 0}, {0.5f, h * 0.4f, 0.5f}, Rgb(112, 80, 52));
            p.Put(m.crown[0], {0, h * 0.3f, 0}, {h * 0.32f, h * 0.6f, h * 0.32f}, Rgb(72, 132, 58));
            p.Put(m.crown[1], {h * 0.12f, h * 0.55f, h * 0.05f}, {h * 0.2f, h * 0.4f, h * 0.2f}, Rgb(88, 146, 64));
            break;
        case 2:  // birch: a slender white trunk, a light narrow crown
            p.Put(m.trunk, {0, h * 0.3f, 0}, {0.32f, h * 0.6f, 0.32f}, Rgb(226, 222, 210));
            p.Put(m.crown[2], {0, h * 0.35f, 0}, {h * 0.2f, h * 0.62f, h * 0.2f}, Rgb(134, 176, 72));
            break;
        default:  // poplar: a tall dark column
            p.Put(m.trunk, {0, h * 0.1f, 0}, {0.4f, h * 0.2f, 0.4f}, Rgb(100, 76, 52));
            p.Put(m.crown[0], {0, h * 0.12f, 0}, {h * 0.13f, h * 0.9f, h * 0.13f}, Rgb(58, 112, 54));
            break;
    }
}

void HouseShape(Placer& p, int variant, float s) {
    const Meshes& m = Shared();
    static const int walls[4][3] = {{236, 226, 204}, {214, 190, 150}, {196, 214, 222}, {228, 200, 180}};
    static const int roofs[4][3] = {{178, 62, 48}, {96, 90, 88}, {150, 84, 52}, {64, 92, 130}};
    const auto& w = walls[variant % 4];
    const auto& r = roofs[variant % 4];
    const Vector3 size(8.0f * s, 4.0f * s, 6.5f * s);  // x along the road, z toward it
    p.Put(m.unitBox, {0, size.y * 0.5f, 0}, size, Rgb(w[0], w[1], w[2]));
    p.Put(m.roof, {0, size.y, 0}, {size.z + 0.8f, 2.6f * s, size.x + 0.6f}, Rgb(r[0], r[1], r[2]), true,
          math::Euler({0.0f, 90.0f, 0.0f}));
    // Door and windows on the front (+z, toward the road), a chimney on the roof.
    p.Put(m.unitBox, {0, 1.1f * s, size.z * 0.5f + 0.03f}, {1.1f * s, 2.2f * s, 0.1f}, Rgb(120, 80, 54), false);
    for (float x : {-2.6f, 2.6f})
        p.Put(m.unitBox, {x * s, 2.3f * s, size.z * 0.5f + 0.03f}, {1.4f * s, 1.1f * s, 0.1f}, Rgb(150, 190, 214), false);
    p.Put(m.unitBox, {2.2f * s, size.y + 1.8f * s, -1.0f * s}, {0.7f, 1.8f * s, 0.7f}, Rgb(150, 84, 66));
}

void BarnShape(Placer& p, int variant) {
    const Meshes& m = Shared();
    const Vector3 size(14.0f, 6.0f, 9.0f);
    const MaterialPtr wall = variant % 2 ? Rgb(170, 58, 44) : Rgb(150, 112, 76);
    p.Put(m.unitBox, {0, size.y * 0.5f, 0}, size, wall);
    p.Put(m.roof, {0, size.y, 0}, {size.z + 1.0f, 4.0f, size.x + 0.8f}, Rgb(80, 82, 88), true, math::Euler({0.0f, 90.0f, 0.0f}));
    p.Put(m.unitBox, {0, 2.2f, size.z * 0.5f + 0.04f}, {4.4f, 4.4f, 0.1f}, Rgb(236, 232, 220), false);
    p.Put(m.unitBox, {0, 2.2f, size.z * 0.5f + 0.08f}, {3.8f, 3.8f, 0.1f}, Rgb(110, 46, 36), false);
    // A hay stack beside it.
    p.Put(m.crown[2], {size.x * 0.5f + 2.5f, 0.0f, 2.0f}, {1.6f, 2.4f, 1.6f}, Rgb(214, 186, 96));
}

}  // namespace

float DrawDistance(SceneryItem::Kind kind) {
    switch (kind) {
        case SceneryItem::Kind::Bush:
        case SceneryItem::Kind::Rock:
        case SceneryItem::Kind::Fence:
            return kSmallDistance;
        case SceneryItem::Kind::Lamp:
            return kLampDistance;
        case SceneryItem::Kind::Tree:
            return kTreeDistance;
        default:
            return kBuildingDistance;
    }
}

void Add(StaticMeshBuilder& builder, const SceneryItem& item) {
    Placer p{builder, glm::translate(Matrix4(1.0f), item.position) * glm::mat4_cast(math::Euler({0.0f, item.heading, 0.0f})),
             DrawDistance(item.kind)};
    const Meshes& m = Shared();
    const float s = item.scale;
    switch (item.kind) {
        case SceneryItem::Kind::Tree:
            TreeShape(p, item.variant, s);
            break;
        case SceneryItem::Kind::Bush: {
            static const int greens[3][3] = {{70, 122, 56}, {86, 140, 62}, {60, 108, 62}};
            const auto& g = greens[item.variant % 3];
            p.Put(m.crown[item.variant % 3], {0, -0.2f * s, 0}, {1.1f * s, 1.3f * s, 1.1f * s}, Rgb(g[0], g[1], g[2]), false);
            p.Put(m.crown[(item.variant + 1) % 3], {0.7f * s, -0.2f * s, 0.3f * s}, {0.7f * s, 1.0f * s, 0.7f * s},
                  Rgb(g[0] + 10, g[1] + 10, g[2]), false);
            break;
        }
        case SceneryItem::Kind::Rock: {
            static const int greys[3][3] = {{136, 134, 128}, {118, 114, 110}, {152, 146, 134}};
            const auto& g = greys[item.variant % 3];
            p.Put(m.rock[item.variant % 3], {0, -0.25f * s, 0}, {s, s * 0.9f, s * 0.8f}, Rgb(g[0], g[1], g[2]), false);
            break;
        }
        case SceneryItem::Kind::Fence: {
            // Posts at both ends and the middle, two rails; the run lies along the heading.
            const MaterialPtr wood = Rgb(150, 116, 80);
            for (float z : {-0.5f, 0.0f, 0.5f}) p.Put(m.unitBox, {0, 0.6f, z * s}, {0.14f, 1.2f, 0.14f}, wood, false);
            for (float y : {0.5f, 1.0f}) p.Put(m.unitBox, {0, y, 0}, {0.06f, 0.12f, s}, wood, false);
            break;
        }
        case SceneryItem::Kind::Lamp: {
            // A grey pole, an arm over the road (the heading) and a lamp that glows.
            static const MaterialPtr glow = Material::Create(Material::Rgb(255, 240, 200), Vector3(0.9f, 0.85f, 0.6f));
            const MaterialPtr steel = Rgb(96, 100, 108);
            p.Put(m.trunk, {0, 3.75f, 0}, {0.22f, 7.5f, 0.22f}, steel);
            p.Put(m.unitBox, {0, 7.45f, 1.2f}, {0.14f, 0.14f, 2.4f}, steel);
            p.Put(m.unitBox, {0, 7.3f, 2.3f}, {0.45f, 0.18f, 0.8f}, glow, false);
            break;
        }
        case SceneryItem::Kind::House:
            HouseShape(p, item.variant, s);
            break;
        case SceneryItem::Kind::Barn:
            BarnShape(p, item.variant);
            break;
        case SceneryItem::Kind::Silo:
            p.Put(m.silo, {0, 5.0f * s, 0}, {4.4f, 10.0f * s, 4.4f}, Rgb(196, 200, 204));
            p.Put(m.siloCap, {0, 10.0f * s, 0}, {2.3f, 1.6f, 2.3f}, Rgb(150, 60, 48));
            break;
    }
}

void Sign(StaticMeshBuilder& builder, const ScenerySign& sign) {
    // The board faces the arriving driver: its letters stand out toward -z, read along +z.
    Placer p{builder,
             glm::translate(Matrix4(1.0f), sign.position) * glm::mat4_cast(math::Euler({0.0f, sign.heading, 0.0f})),
             kSignDistance};
    const Meshes& m = Shared();
    const float cell = 0.1f;
    float width = 0.0f;
    for (const std::string& line : sign.lines) width = std::max(width, BlockLetters::Width(line, cell));
    width += 0.8f;
    const float lineHeight = cell * 9.0f;
    const float boardHeight = lineHeight * static_cast<float>(sign.lines.size()) + 0.4f;
    const float bottom = 1.6f;
    for (float x : {-1.0f, 1.0f})
        p.Put(m.unitBox, {x * (width * 0.5f - 0.3f), (bottom + boardHeight) * 0.5f, 0.12f}, {0.18f, bottom + boardHeight, 0.18f},
              Rgb(150, 154, 160));
    p.Put(m.unitBox, {0.0f, bottom + boardHeight * 0.5f, 0.0f}, {width, boardHeight, 0.12f}, Rgb(30, 110, 70));
    // Its back is bare grey metal, as seen by drivers on the other side of the road.
    p.Put(m.unitBox, {0.0f, bottom + boardHeight * 0.5f, 0.07f}, {width - 0.04f, boardHeight - 0.04f, 0.02f},
          Rgb(150, 154, 160), false);
    const MaterialPtr white = Rgb(245, 245, 240);
    for (size_t i = 0; i < sign.lines.size(); ++i) {
        const float y = bottom + boardHeight - 0.2f - lineHeight * (static_cast<float>(i) + 0.5f);
        for (const BlockLetters::Run& run : BlockLetters::Runs(sign.lines[i], {0.0f, y, -0.065f}, cell))
            p.Put(m.plate, {run.centre.x, run.centre.y, -0.065f}, {run.size.x, run.size.y, 1.0f}, white, false);
    }
}

}  // namespace SceneryModels
