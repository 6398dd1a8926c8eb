#pragma once
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class GameObject;

// Gathers static scenery into a few world-space meshes: one per 50 m cell of the ground (the
// renderer's static chunk, so culling keeps working), per shadow flag and per draw distance, with one submesh per
// colour. A world of thousands of trees, stones and letters then costs a few dozen renderers
// instead of thousands of objects, and the renderer's per-frame walk over its renderers stays
// short. Main thread only; build once, while the scene loads.
class StaticMeshBuilder {
public:
    static constexpr float kCellSize = 50.0f;

    // Adds `mesh` moved by `toWorld`, painted with `material`'s colour and emission, drawn up to
    // `drawDistance` metres from the camera (0: at any distance; MeshRenderer::drawDistance).
    void Add(const Mesh& mesh, const Matrix4& toWorld, const MaterialPtr& material, bool castShadows = true,
             float drawDistance = 0.0f);
    // Takes every static renderer in the tree under `root` (root included) into the builder and
    // removes those renderers, leaving the objects (and their colliders) where they were.
    void Absorb(GameObject* root, float drawDistance = 0.0f);
    // Makes the merged renderers as static children of `parent` and empties the builder.
    // Returns how many renderers it made.
    int Build(GameObject* parent, const std::string& name);

    size_t triangleCount() const { return triangles_; }

private:
    struct Part {
        std::vector<Vector3> vertices, normals;
        std::vector<uint32_t> indices;
    };
    // (cell x, cell z, casts) -> colour -> triangles
    using CellKey = std::tuple<int, int, bool, float>;
    using PaintKey = std::tuple<float, float, float, float, float, float, float>;
    struct Cell {
        std::map<PaintKey, Part> parts;
        std::map<PaintKey, MaterialPtr> materials;
    };
    void AddSubmesh(const Mesh& mesh, const Mesh::Submesh& sub, const Matrix4& toWorld, const MaterialPtr& material,
                    bool castShadows, float drawDistance);
    std::map<CellKey, Cell> cells_;
    size_t triangles_ = 0;
};
