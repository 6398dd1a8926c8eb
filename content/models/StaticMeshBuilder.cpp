/*
 * Merges many small static meshes into one mesh per cell, in two stages. Add and Absorb both feed
 * AddSubmesh, which moves one submesh into world space and appends its triangles to the part for
 * its cell and paint in cells_. Build then joins each cell's parts into a mesh, hangs it on a new
 * object and clears cells_. Pieces must stand at their final place when they are gathered, because
 * their transform is baked into the vertices.
 */
#include "content/models/StaticMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"

void StaticMeshBuilder::Add(const Mesh& mesh, const Matrix4& toWorld, const MaterialPtr& material, bool castShadows,
                            float drawDistance) {
    for (const Mesh::Submesh& sub : mesh.submeshes()) AddSubmesh(mesh, sub, toWorld, material, castShadows, drawDistance);
}

void StaticMeshBuilder::AddSubmesh(const Mesh& mesh, const Mesh::Submesh& sub, const Matrix4& toWorld,
                                   const MaterialPtr& material, bool castShadows, float drawDistance) {
    if (mesh.vertices.empty() || sub.indexCount == 0) return;
    // The whole piece goes to the cell of its centre, as the renderer's chunks do.
    const Vector3 centre = Vector3(toWorld * Vector4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.0f));
    // floor, not a plain cast, keeps cells equal in size across zero: x = -10 gives -0.2 and so
    // cell -1, where a cast would give 0 and mix it with the cell from 0 to 50.
    const CellKey key{static_cast<int>(std::floor(centre.x / kCellSize)),
                      static_cast<int>(std::floor(centre.z / kCellSize)), castShadows, drawDistance};
    // A piece without a material turns opaque magenta, with no glow.
    const Vector4 c = material ? material->color() : Vector4(1.0f, 0.0f, 1.0f, 1.0f);
    const Vector3 e = material ? material->emission() : Vector3(0.0f);
    const PaintKey paint{c.r, c.g, c.b, c.a, e.r, e.g, e.b};
    Cell& cell = cells_[key];
    Part& part = cell.parts[paint];
    // The first material seen with a paint serves the whole part; later ones with equal colour and
    // emission are not kept.
    if (!cell.materials.count(paint)) cell.materials[paint] = material ? material : Material::Create(c, e);

    // The inverse transpose keeps normals at right angles to their surface when the scale differs
    // between axes.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toWorld)));
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
    // Maps each source vertex to its place in the part, UINT32_MAX meaning not copied yet, so
    // shared corners stay shared and vertices this submesh doesn't use are left out.
    std::vector<uint32_t> remap(mesh.vertices.size(), UINT32_MAX);
    const uint32_t end = std::min<uint32_t>(sub.indexStart + sub.indexCount, static_cast<uint32_t>(mesh.indices.size()));
    // An incomplete last triangle is dropped: with start 0 and 7 indices, i takes 0 and 3, then 6
    // + 2 < 7 fails.
    for (uint32_t i = sub.indexStart; i + 2 < end; i += 3) {
        uint32_t tri[3];
        for (int k = 0; k < 3; ++k) {
            const uint32_t src = mesh.indices[i + static_cast<uint32_t>(k)];
            if (remap[src] == UINT32_MAX) {
                remap[src] = static_cast<uint32_t>(part.vertices.size());
                part.vertices.push_back(Vector3(toWorld * Vector4(mesh.vertices[src], 1.0f)));
                const Vector3 n = src < mesh.normals.size() ? mesh.normals[src] : Vector3(0, 1, 0);
                part.normals.push_back(glm::normalize(normalMatrix * n));
            }
            tri[k] = remap[src];
        }
        // A mirroring transform, such as scale (-1, 1, 1), reverses the winding; swapping two
        // corners turns the face outward again.
        if (mirrored) std::swap(tri[1], tri[2]);
        part.indices.insert(part.indices.end(), tri, tri + 3);
        ++triangles_;
    }
}

namespace {
void Collect(GameObject* o, std::vector<MeshRenderer*>& out) {
    for (const auto& c : o->components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && r->isStatic() && r->mesh()) out.push_back(r);
    for (const auto& child : o->children()) Collect(child.get(), out);
}
}  // namespace

// Root must not be null. The tree walk ends before any renderer is switched off, and each submesh
// keeps its own material slot.
void StaticMeshBuilder::Absorb(GameObject* root, float drawDistance) {
    std::vector<MeshRenderer*> renderers;
    Collect(root, renderers);
    for (MeshRenderer* r : renderers) {
        const Matrix4 toWorld = r->gameObject()->transform().localToWorldMatrix();
        const auto& subs = r->mesh()->submeshes();
        for (size_t s = 0; s < subs.size(); ++s)
            AddSubmesh(*r->mesh(), subs[s], toWorld, r->MaterialFor(s), r->castShadows(), drawDistance);
        // Off at once (the renderer stops drawing it this frame), gone at the frame's end.
        r->SetEnabled(false);
        GameObject::Destroy(r);
    }
}

// The vertices are already in world space and the new objects get no transform of their own, so
// parent should sit unmoved at the origin.
int StaticMeshBuilder::Build(GameObject* parent, const std::string& name) {
    int made = 0;
    for (auto& [key, cell] : cells_) {
        auto mesh = std::make_shared<Mesh>();
        std::vector<Mesh::Submesh> subs;
        std::vector<MaterialPtr> materials;
        // The highest layer first: flat layers (markings over asphalt over gravel over grass)
        // then fail the depth test under one another instead of each being shaded.
        std::vector<std::pair<float, const PaintKey*>> order;
        for (auto& [paint, part] : cell.parts) {
            float top = -1e30f;
            for (const Vector3& v : part.vertices) top = std::max(top, v.y);
            // Pointers to the keys stay valid because map nodes don't move and nothing is inserted
            // below.
            order.emplace_back(top, &paint);
        }
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        // Sized once: the cells live as long as the scene, and grown part by part their vectors
        // would keep up to twice the room they use.
        size_t vertexCount = 0, indexCount = 0;
        for (const auto& [paint, part] : cell.parts) {
            vertexCount += part.vertices.size();
            indexCount += part.indices.size();
        }
        mesh->vertices.reserve(vertexCount);
        mesh->normals.reserve(vertexCount);
        mesh->indices.reserve(indexCount);
        for (const auto& [top, paintKey] : order) {
            const PaintKey& paint = *paintKey;
            Part& part = cell.parts[paint];
            // Part indices count from zero, so they shift by the vertices already merged: after
            // 100 vertices, index 5 becomes 105.
            const auto base = static_cast<uint32_t>(mesh->vertices.size());
            Mesh::Submesh sub{static_cast<uint32_t>(mesh->indices.size()), static_cast<uint32_t>(part.indices.size())};
            mesh->vertices.insert(mesh->vertices.end(), part.vertices.begin(), part.vertices.end());
            mesh->normals.insert(mesh->normals.end(), part.normals.begin(), part.normals.end());
            for (uint32_t i : part.indices) mesh->indices.push_back(base + i);
            subs.push_back(sub);
            // Pushed in step with subs, so material slot i paints submesh i.
            materials.push_back(cell.materials[paint]);
        }
        mesh->SetSubmeshes(std::move(subs));
        mesh->MarkChanged();
        // Cell (-1, 2) without shadows at distance 100 is named "Land_-1_2_flat_near100" when name
        // is "Land".
        GameObject* o = GameObject::Create(name + "_" + std::to_string(std::get<0>(key)) + "_" +
                                               std::to_string(std::get<1>(key)) + (std::get<2>(key) ? "" : "_flat") +
                                               (std::get<3>(key) > 0.0f ? "_near" + std::to_string(int(std::get<3>(key))) : ""),
                                           parent);
        auto* r = o->AddComponent<MeshRenderer>(mesh, nullptr);
        r->SetSharedMaterials(std::move(materials));
        r->SetStatic(true);
        r->SetCastShadows(std::get<2>(key));
        r->SetDrawDistance(std::get<3>(key));
        ++made;
    }
    cells_.clear();
    return made;
}
