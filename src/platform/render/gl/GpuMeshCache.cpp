/*
 * Keeps one vertex array per mesh id, with positions and normals interleaved in one buffer and
 * indices in another. Get uploads only when the id is new or the mesh's version has moved on, and
 * an upload ends with no vertex array bound. So a draw calls Get first, binds the entry's array,
 * then calls BindInstances to aim the per-instance attributes. Sweep frees the GL objects of
 * meshes that have expired.
 */
#include "platform/render/gl/GpuMeshCache.h"

#include <cstddef>
#include <vector>

GpuMeshCache::~GpuMeshCache() {
    for (auto& [id, e] : entries_) Release(e);
}

void GpuMeshCache::Release(Entry& e) {
    glDeleteVertexArrays(1, &e.vao);
    glDeleteBuffers(1, &e.vbo);
    glDeleteBuffers(1, &e.ibo);
    e.vao = e.vbo = e.ibo = 0;
}

const GpuMeshCache::Entry& GpuMeshCache::Get(const MeshPtr& mesh) {
    // An unknown id gets an empty entry here, and its zero vao marks it as never uploaded.
    Entry& e = entries_[mesh->id()];
    if (e.vao && e.version == mesh->version()) return e;
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
    }
    e.mesh = mesh;
    e.version = mesh->version();
    std::vector<float> interleaved;
    interleaved.reserve(mesh->vertices.size() * 6);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vector3& p = mesh->vertices[i];
        // A mesh with fewer normals than vertices gets straight up for the rest, so each vertex
        // still fills six floats.
        const Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3(0, 1, 0);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    // The index buffer binding is stored in the bound vertex array, so this must come before the
    // unbind below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    // A divisor of 1 steps these attributes once per instance. Their pointers are left to
    // BindInstances.
    for (GLuint loc = 2; loc <= 10; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    return e;
}

void GpuMeshCache::BindInstances(GLuint buffer, size_t first) {
    // Each pointer call below records the buffer bound at that moment, so this bind must come
    // first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // The starting instance is folded into the byte offsets: an InstanceData is 33 floats, 132
    // bytes, so first = 10 starts at byte 1320.
    const size_t base = first * sizeof(InstanceData);
    auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (GLuint col = 0; col < 4; ++col)
        glVertexAttribPointer(2 + col, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, model) + col * 4 * sizeof(float)));
    for (GLuint col = 0; col < 3; ++col)
        glVertexAttribPointer(6 + col, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, normal) + col * 3 * sizeof(float)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, emission)));
}

void GpuMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            // Entry has no destructor to free its GL names, so they go before the erase.
            Release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}
