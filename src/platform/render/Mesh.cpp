/*
 * Keeps bounds and version in step with geometry arrays that callers edit directly, and merges
 * meshes into one. Append calls MarkChanged itself; direct edits rely on the caller to do so.
 */
#include "platform/render/Mesh.h"

#include <atomic>

namespace {
std::atomic<uint64_t> nextMeshId{1};
}

Mesh::Mesh() : id_(nextMeshId++) {}

const std::vector<Mesh::Submesh>& Mesh::submeshes() const {
    if (!submeshes_.empty()) return submeshes_;
    // Refilled on each call, so the range follows the current index count.
    whole_.assign(1, Submesh{0, static_cast<uint32_t>(indices.size())});
    return whole_;
}

void Mesh::MarkChanged() {
    ++version_;
    if (vertices.empty()) {
        boundsMin_ = boundsMax_ = Vector3(0.0f);
        return;
    }
    boundsMin_ = boundsMax_ = vertices.front();
    for (const Vector3& v : vertices) {
        boundsMin_ = glm::min(boundsMin_, v);
        boundsMax_ = glm::max(boundsMax_, v);
    }
}

void Mesh::Append(const Mesh& other, const Matrix4& transform) {
    const auto base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling; it
    // needs a transform that can be inverted.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(Vector3(transform * Vector4(other.vertices[i], 1.0f)));
        normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
    }
    // A mirroring transform turns the winding over; swap two corners so fronts stay fronts.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
    }
    // The new indices sit at the end of the array, so this range covers them only if the last
    // submesh already ended there.
    if (!submeshes_.empty()) submeshes_.back().indexCount += static_cast<uint32_t>(other.indices.size());
    MarkChanged();
}
