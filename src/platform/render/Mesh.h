#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/Math.h"

// Triangle geometry in the mesh's own space (left-handed like the transforms: x right, y up,
// z forward): one position and one normal per vertex, and for each triangle (a, b, c) the cross
// product (b - a) x (c - a) points the way the front face looks. Submeshes are index ranges; a
// renderer's material i paints submesh i. Plain data: the GL renderer uploads a mesh the first
// time it draws it and again whenever `version()` changes.
class Mesh {
public:
    struct Submesh {
        uint32_t indexStart = 0;
        uint32_t indexCount = 0;
    };

    Mesh();

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<uint32_t> indices;

    // One submesh over all indices when none was set.
    const std::vector<Submesh>& submeshes() const;
    void SetSubmeshes(std::vector<Submesh> submeshes) { submeshes_ = std::move(submeshes); }

    // Call after editing the arrays: refreshes the bounds and tells the renderer to upload again.
    void MarkChanged();
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    const Vector3& boundsMin() const { return boundsMin_; }
    const Vector3& boundsMax() const { return boundsMax_; }

    // Appends another mesh (moved by `transform`) as more triangles of the last submesh.
    void Append(const Mesh& other, const Matrix4& transform = Matrix4(1.0f));

private:
    std::vector<Submesh> submeshes_;
    mutable std::vector<Submesh> whole_;
    uint64_t id_;
    uint64_t version_ = 1;
    Vector3 boundsMin_{0.0f};
    Vector3 boundsMax_{0.0f};
};

using MeshPtr = std::shared_ptr<Mesh>;
