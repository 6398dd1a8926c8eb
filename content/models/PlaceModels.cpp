/*
 * Assembles scenery props from boxes and cylinders. A prop opens a group object at its pose and
 * hangs static pieces under it, so the offsets in a prop are local to its own ground point. Build
 * chooses a layout by the style string, puts one root at the centre and calls the single-prop
 * functions with that root as parent. One seeded engine supplies the random values in Build, so
 * adding or removing a draw shifts those taken after it.
 */
#include "content/models/PlaceModels.h"

#include <cmath>
#include <random>

#include "content/templates/TemplateParts.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/runtime/GameObject.h"

namespace PlaceModels {

namespace {

// Colours travel as Vector3 so that callers can write brace lists; channels are on the 0 to 255
// scale and any fraction is cut off by the int casts.
MaterialPtr Paint(const Vector3& rgb) {
    return TemplateParts::Colour(int(rgb.x), int(rgb.y), int(rgb.z));
}

// A static piece: the renderer bakes it with the rest of the scenery.
GameObject* Piece(GameObject* parent, const std::string& name, const MeshPtr& mesh, const MaterialPtr& material,
                  const Vector3& at, const Quaternion& rotation = Quaternion(1, 0, 0, 0)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalRotation(rotation);
    auto* r = o->AddComponent<MeshRenderer>(mesh, material);
    r->SetStatic(true);
    return o;
}

Quaternion Yaw(float degrees) { return math::Euler({0.0f, degrees, 0.0f}); }

// A group object at a pose, so pieces are written in the prop's own frame.
GameObject* Group(GameObject* parent, const std::string& name, const Vector3& at, float heading) {
    // The group has no renderer of its own. It carries the position and yaw, and whatever is
    // parented to it turns with the prop.
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(at);
    g->transform().SetLocalRotation(Yaw(heading));
    return g;
}

}  // namespace

// The trunk's centre is at half its length, which puts its foot at y = 0. Kind picks both shape
// (even or odd) and green (modulo 3), so kinds 0 and 2 are pines in different greens and kind 1 is
// a broadleaf. Kind must not be negative: -1 % 3 is -1, which would index before the array.
void Tree(GameObject* parent, const Vector3& at, float height, int kind) {
    GameObject* g = Group(parent, "Tree", at, 0.0f);
    Piece(g, "Trunk", ProceduralMeshes::Cylinder(0.25f, height * 0.35f, 6), Paint({110, 78, 50}),
          {0.0f, height * 0.175f, 0.0f});
    static const Vector3 greens[] = {{46, 110, 58}, {70, 132, 60}, {34, 92, 66}};
    const MaterialPtr leaves = Paint(greens[kind % 3]);
    if (kind % 2 == 0) {
        // A pine: three tiers narrowing to the top.
        for (int tier = 0; tier < 3; ++tier) {
            // Tiers are 0.22 of the height thick but step up by 0.2, so neighbours overlap and no
            // gap shows. For a 10 m tree the radii are 2.8, 2.1 and 1.4 m and the last tier ends
            // at 8.9 m.
            const float r = height * (0.28f - tier * 0.07f);
            Piece(g, "Tier" + std::to_string(tier), ProceduralMeshes::Cylinder(r, height * 0.22f, 7), leaves,
                  {0.0f, height * (0.38f + tier * 0.2f), 0.0f});
        }
    } else {
        // A broadleaf: a round crown of two offset blocks.
        Piece(g, "Crown", ProceduralMeshes::Cylinder(height * 0.3f, height * 0.45f, 8), leaves,
              {0.0f, height * 0.6f, 0.0f});
        // Spans 0.8 to 1.0 of the height: its foot is sunk into the crown, which ends at 0.825,
        // and its top is exactly at the requested height.
        Piece(g, "CrownTop", ProceduralMeshes::Cylinder(height * 0.2f, height * 0.2f, 8), leaves,
              {0.0f, height * 0.9f, 0.0f});
    }
}

void LogPile(GameObject* parent, const Vector3& at, float heading) {
    GameObject* g = Group(parent, "LogPile", at, heading);
    const MeshPtr log = ProceduralMeshes::Cylinder(0.3f, 5.0f, 8);
    const MaterialPtr bark = Paint({126, 88, 52});
    // Cylinders are built upright along y; the quarter turn about x lays the logs along the
    // group's z.
    const Quaternion lying = math::Euler({90.0f, 0.0f, 0.0f});
    int n = 0;
    // Rows hold 4, 3 and 2 logs, each row centred, so a log rests over the gap between two below:
    // row 0 has x = -0.93, -0.31, 0.31, 0.93 and row 1 has -0.62, 0, 0.62. The 0.54 rise keeps the
    // distance between rows at about 0.62, just over the 0.6 log diameter. The pitch, rise and
    // radius must change together.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 4 - row; ++i)
            Piece(g, "Log" + std::to_string(n++), log, bark,
                  {(i - (3 - row) * 0.5f) * 0.62f, 0.3f + row * 0.54f, 0.0f}, lying);
}

void PlankStack(GameObject* parent, const Vector3& at, float heading) {
    GameObject* g = Group(parent, "PlankStack", at, heading);
    const MaterialPtr wood = Paint({222, 190, 130});
    const MaterialPtr spacer = Paint({150, 112, 70});
    // Spacer and planks fill the 0.3 pitch exactly: layer 0 has its spacer from 0.01 to 0.09 and
    // its planks from 0.09 to 0.31, where the next spacer begins. Changing one thickness means
    // moving both offsets.
    for (int layer = 0; layer < 5; ++layer) {
        Piece(g, "Layer" + std::to_string(layer), ProceduralMeshes::Box({2.2f, 0.22f, 4.6f}), wood,
              {0.0f, 0.2f + layer * 0.3f, 0.0f});
        Piece(g, "Spacer" + std::to_string(layer), ProceduralMeshes::Box({2.3f, 0.08f, 0.2f}), spacer,
              {0.0f, 0.05f + layer * 0.3f, 1.6f});
    }
}

void Heap(GameObject* parent, const Vector3& at, float radius, const Vector3& rgb) {
    GameObject* g = Group(parent, "Heap", at, 0.0f);
    const MaterialPtr m = Paint(rgb);
    // Each tier is narrower by 0.22 of the radius and overlaps the one below by 0.02 of it. A heap
    // of radius 7 has tiers of 7, 5.46, 3.92 and 2.38 and stands 5.74 high.
    for (int tier = 0; tier < 4; ++tier) {
        const float r = radius * (1.0f - tier * 0.22f);
        Piece(g, "Tier" + std::to_string(tier), ProceduralMeshes::Cylinder(r, radius * 0.22f, 10), m,
              {0.0f, radius * (0.11f + tier * 0.2f), 0.0f});
    }
}

void Headframe(GameObject* parent, const Vector3& at, float heading) {
    GameObject* g = Group(parent, "Headframe", at, heading);
    const MaterialPtr steel = Paint({168, 60, 48});
    const float h = 18.0f;
    for (float x : {-2.5f, 2.5f})
        for (float z : {-2.5f, 2.5f})
            Piece(g, "Leg", ProceduralMeshes::Box({0.4f, h, 0.4f}), steel, {x, h * 0.5f, z});
    // Dividing by 4.5 puts the beams at 4, 8, 12 and 16 m, leaving the legs 2 m clear above the
    // last ring. The 5.4 length is the 5 m leg spacing plus one leg thickness, so beams end flush
    // with the outer leg faces.
    for (int level = 1; level <= 4; ++level) {
        const float y = level * h / 4.5f;
        for (float z : {-2.5f, 2.5f})
            Piece(g, "BeamX", ProceduralMeshes::Box({5.4f, 0.3f, 0.3f}), steel, {0.0f, y, z});
        for (float x : {-2.5f, 2.5f})
            Piece(g, "BeamZ", ProceduralMeshes::Box({0.3f, 0.3f, 5.4f}), steel, {x, y, 0.0f});
    }
    // The sheave wheels at the top and the back stay leaning toward the winding house.
    const Quaternion upright = math::Euler({0.0f, 0.0f, 90.0f});
    for (float z : {-1.0f, 1.0f})
        Piece(g, "Sheave", ProceduralMeshes::Cylinder(1.6f, 0.3f, 16), Paint({60, 62, 68}), {0.0f, h + 0.8f, z},
              upright);
    Piece(g, "BackStay", ProceduralMeshes::Box({0.4f, h * 1.1f, 0.4f}), steel, {0.0f, h * 0.5f, -6.0f},
          math::Euler({-22.0f, 0.0f, 0.0f}));
    // Parented to the group, so the winding house turns with the headframe. Hall is defined
    // further down; the header's declaration makes the call possible.
    Hall(g, {0.0f, 0.0f, -14.0f}, {9.0f, 6.0f, 8.0f}, 0.0f, {196, 170, 140}, {120, 60, 50});
}

// Size is the full extent of the wall block, with y the height of the eaves, and the position is
// the centre of its footprint on the ground. The ridge runs along z.
void Hall(GameObject* parent, const Vector3& at, const Vector3& size, float heading, const Vector3& wallRgb,
          const Vector3& roofRgb) {
    GameObject* g = Group(parent, "Hall", at, heading);
    Piece(g, "Walls", ProceduralMeshes::Box(size), Paint(wallRgb), {0.0f, size.y * 0.5f, 0.0f});
    // A gable roof of two tilted slabs along the hall's length.
    const float half = size.x * 0.5f;
    const float pitch = 24.0f;
    // Half the width measured along the slope, plus 0.4 of overhang. The slabs are centred on the
    // middle of the slope, so the extra is shared between ridge and eaves. A 16 m wide hall gets
    // slabs of about 9.16 and a rise of about 3.56.
    const float slab = half / std::cos(glm::radians(pitch)) + 0.4f;
    const float rise = half * std::tan(glm::radians(pitch));
    for (float side : {-1.0f, 1.0f})
        Piece(g, "Roof", ProceduralMeshes::Box({slab, 0.3f, size.z + 0.8f}), Paint(roofRgb),
              {side * half * 0.5f, size.y + rise * 0.5f, 0.0f}, math::Euler({0.0f, 0.0f, -side * pitch}));
    Piece(g, "Gable", ProceduralMeshes::Box({size.x * 0.5f, rise * 0.9f, size.z - 0.1f}), Paint(wallRgb),
          {0.0f, size.y + rise * 0.4f, 0.0f});
    // Doors and a row of windows on the front (-z) face.
    Piece(g, "Door", ProceduralMeshes::Box({std::min(5.0f, size.x * 0.4f), std::min(4.5f, size.y * 0.7f), 0.1f}),
          Paint({70, 74, 80}), {0.0f, std::min(4.5f, size.y * 0.7f) * 0.5f, -size.z * 0.5f - 0.05f});
    const MaterialPtr glass = Paint({150, 190, 214});
    // Positions within 3.2 of the middle are skipped: a window is 0.7 to each side, which just
    // clears a door of the full 5 m width. A 16 m hall tries -6.5, -3.5, -0.5, 2.5 and 5.5 and
    // keeps the first two and the last; an 8 m hall gets no windows.
    for (float x = -half + 1.5f; x < half - 1.0f; x += 3.0f)
        if (std::abs(x) > 3.2f)
            Piece(g, "Window", ProceduralMeshes::Box({1.4f, 1.1f, 0.1f}), glass,
                  {x, size.y * 0.65f, -size.z * 0.5f - 0.05f});
}

void Chimney(GameObject* parent, const Vector3& at, float height) {
    GameObject* g = Group(parent, "Chimney", at, 0.0f);
    Piece(g, "Stack", ProceduralMeshes::Cylinder(1.0f, height, 12), Paint({150, 84, 66}), {0.0f, height * 0.5f, 0.0f});
    // The bands are 0.08 wider in radius than the stack, so their faces don't coincide with it.
    // They are measured from the top: 14.6 and 13.2 on a 16 m chimney.
    for (int band = 1; band <= 2; ++band)
        Piece(g, "Band", ProceduralMeshes::Cylinder(1.08f, 0.5f, 12), Paint({235, 235, 235}),
              {0.0f, height - band * 1.4f, 0.0f});
}

// A style that matches no branch leaves just the empty root object.
void Build(GameObject* parent, const std::string& style, const Vector3& centre, const Vector2& area, unsigned seed) {
    GameObject* root = Group(parent, "Place_" + style, centre, 0.0f);
    std::mt19937 rng(seed);
    // Captures the engine by reference, so successive calls continue one sequence.
    auto in = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const float hx = area.x * 0.5f, hz = area.y * 0.5f;
    // The modulo is taken on the unsigned value before the cast, which keeps the kind in 0 to 2 as
    // Tree needs.
    auto scatterTrees = [&](int count, float minHeight, float maxHeight) {
        for (int i = 0; i < count; ++i)
            Tree(root, {in(-hx, hx), 0.0f, in(-hz, hz)}, in(minHeight, maxHeight), static_cast<int>(rng() % 3));
    };
    if (style == "forest") {
        for (int i = 0; i < 5; ++i) LogPile(root, {-hx * 0.4f + i * 5.5f, 0.0f, -hz * 0.55f}, in(-8.0f, 8.0f));
        Hall(root, {hx * 0.55f, 0.0f, -hz * 0.5f}, {8.0f, 4.5f, 6.0f}, 0.0f, {150, 106, 66}, {90, 60, 40});
        scatterTrees(46, 7.0f, 13.0f);
    } else if (style == "sawmill") {
        Hall(root, {0.0f, 0.0f, 0.0f}, {16.0f, 9.0f, 26.0f}, 0.0f, {188, 140, 92}, {110, 70, 50});
        for (int i = 0; i < 4; ++i) PlankStack(root, {-hx * 0.75f, 0.0f, -hz * 0.6f + i * 6.0f}, 0.0f);
        for (int i = 0; i < 2; ++i) LogPile(root, {hx * 0.7f, 0.0f, -hz * 0.5f + i * 7.0f}, 90.0f);
        // Stands within the hall's 16 by 26 footprint, so the stack comes out through the roof.
        Chimney(root, {6.0f, 0.0f, 10.0f}, 16.0f);
        scatterTrees(8, 6.0f, 10.0f);
    } else if (style == "coal_mine" || style == "ore_mine") {
        // Both mines share one layout; the heap colour is what differs.
        const bool coal = style == "coal_mine";
        Headframe(root, {0.0f, 0.0f, 4.0f}, 0.0f);
        const Vector3 heap = coal ? Vector3(40, 40, 44) : Vector3(156, 84, 52);
        Heap(root, {-hx * 0.6f, 0.0f, -hz * 0.4f}, 7.0f, heap);
        Heap(root, {hx * 0.6f, 0.0f, -hz * 0.2f}, 5.5f, heap);
        Heap(root, {-hx * 0.5f, 0.0f, hz * 0.5f}, 4.5f, heap);
        scatterTrees(6, 5.0f, 8.0f);
    } else if (style == "ironworks") {
        // This branch draws nothing from the engine, so the seed has no effect on an ironworks.
        Hall(root, {0.0f, 0.0f, 0.0f}, {18.0f, 11.0f, 28.0f}, 0.0f, {160, 164, 170}, {80, 84, 92});
        for (int i = 0; i < 3; ++i) Chimney(root, {-hx * 0.5f + i * 6.0f, 0.0f, hz * 0.6f}, 24.0f + i * 3.0f);
        Heap(root, {hx * 0.7f, 0.0f, -hz * 0.5f}, 4.5f, {156, 84, 52});
        Heap(root, {hx * 0.7f, 0.0f, hz * 0.2f}, 4.0f, {40, 40, 44});
    } else if (style == "market") {
        Hall(root, {0.0f, 0.0f, 0.0f}, {30.0f, 8.0f, 16.0f}, 0.0f, {232, 214, 180}, {190, 64, 52});
        // Striped awnings over the stalls in front of the hall.
        for (int i = 0; i < 6; ++i) {
            // Stalls are 5 m apart with 4 m awnings, so the row runs from -14.5 to 14.5, inside
            // the hall's 30 m front at z = -8.
            const Vector3 rgb = i % 2 ? Vector3(245, 245, 240) : Vector3(46, 134, 193);
            Piece(root, "Awning", ProceduralMeshes::Box({4.0f, 0.2f, 3.0f}), Paint(rgb),
                  {-12.5f + i * 5.0f, 3.2f, -10.0f}, math::Euler({-12.0f, 0.0f, 0.0f}));
            Piece(root, "Stall", ProceduralMeshes::Box({3.6f, 1.0f, 1.6f}), Paint({150, 112, 70}),
                  {-12.5f + i * 5.0f, 0.5f, -10.5f});
        }
        scatterTrees(10, 5.0f, 9.0f);
    } else if (style == "garage") {
        // A workshop with three roll-up doors, a fuel canopy over two pumps, tyre stacks.
        Hall(root, {0.0f, 0.0f, hz * 0.2f}, {24.0f, 8.0f, 14.0f}, 0.0f, {214, 218, 222}, {46, 96, 160});
        // The hall's front is 7 m ahead of its centre. At 7.1 these doors stand proud of the wall,
        // and the middle one covers the smaller door that Hall adds itself.
        for (int i = -1; i <= 1; ++i)
            Piece(root, "Door", ProceduralMeshes::Box({5.0f, 5.2f, 0.12f}), Paint({236, 160, 40}),
                  {i * 7.0f, 2.6f, hz * 0.2f - 7.1f});
        const Vector3 canopy(-hx * 0.55f, 0.0f, -hz * 0.45f);
        for (float x : {-3.5f, 3.5f})
            for (float z : {-2.5f, 2.5f})
                Piece(root, "CanopyPost", ProceduralMeshes::Box({0.3f, 4.8f, 0.3f}), Paint({200, 200, 205}),
                      canopy + Vector3(x, 2.4f, z));
        // The roof's underside is at 4.7, so the 4.8 m posts end inside it.
        Piece(root, "Canopy", ProceduralMeshes::Box({9.0f, 0.6f, 7.0f}), Paint({46, 96, 160}), canopy + Vector3(0, 5.0f, 0));
        for (float x : {-1.5f, 1.5f})
            Piece(root, "Pump", ProceduralMeshes::Box({0.8f, 1.8f, 0.6f}), Paint({220, 60, 50}), canopy + Vector3(x, 0.9f, 0));
        // Three stacks of four; the 0.32 step over a 0.3 thickness leaves a thin gap that keeps
        // the tyres distinct.
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 4; ++k)
                Piece(root, "Tyre", ProceduralMeshes::Cylinder(0.55f, 0.3f, 10), Paint({30, 30, 34}),
                      {hx * 0.7f - i * 1.4f, 0.15f + k * 0.32f, -hz * 0.4f});
        scatterTrees(6, 5.0f, 8.0f);
    }
}

}  // namespace PlaceModels
