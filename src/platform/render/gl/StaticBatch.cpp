#include "platform/render/gl/StaticBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <tuple>
#include <utility>

#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"

namespace {
struct Vertex {
    float pos[3];
    float normal[3];
    float color[4];
    float emission[4];
};
struct Building {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> casterIndices, otherIndices;
    Vector3 min{1e30f}, max{-1e30f}, cmin{1e30f}, cmax{-1e30f};
};

// Changes when the static set, their meshes or any of their materials change.
uint64_t KeyOf(const std::vector<MeshRenderer*>& renderers) {
    uint64_t key = MeshRenderer::staticVersion() * 1000003ull;
    for (MeshRenderer* r : renderers) {
        if (!r->isStatic()) continue;
        if (r->mesh()) key = key * 31 + r->mesh()->version() + r->mesh()->id() * 7;
        key = key * 31 + static_cast<uint64_t>(r->drawDistance());
        for (const auto& m : r->sharedMaterials())
            if (m) key = key * 31 + m->version();
    }
    return key;
}
}  // namespace

StaticBatch::~StaticBatch() {
    Clear();
}

void StaticBatch::Clear() {
    for (Chunk& c : chunks_) {
        glDeleteVertexArrays(1, &c.vao);
        glDeleteBuffers(1, &c.vbo);
        glDeleteBuffers(1, &c.ibo);
    }
    chunks_.clear();
}

void StaticBatch::Update(const std::vector<MeshRenderer*>& renderers) {
    const uint64_t key = KeyOf(renderers);
    if (key == builtKey_) return;
    builtKey_ = key;
    Clear();

    std::map<std::tuple<int, int, float>, Building> cells;
    for (MeshRenderer* r : renderers) {
        if (!r->isStatic() || !r->mesh() || r->mesh()->vertices.empty()) continue;
        const Mesh& mesh = *r->mesh();
        const Matrix4 model = r->gameObject()->transform().localToWorldMatrix();
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        const Vector3 centre = Vector3(model * Vector4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.0f));
        const std::tuple<int, int, float> cell{static_cast<int>(std::floor(centre.x / kChunkSize)),
                                               static_cast<int>(std::floor(centre.z / kChunkSize)), r->drawDistance()};
        Building& b = cells[cell];
        // Vertices carry the colour of the submesh they are drawn in; a vertex shared by two
        // submeshes of different materials is duplicated.
        std::vector<uint32_t> remap(mesh.vertices.size(), UINT32_MAX);
        std::vector<uint32_t>& out = r->castShadows() ? b.casterIndices : b.otherIndices;
        const auto& subs = mesh.submeshes();
        for (size_t s = 0; s < subs.size(); ++s) {
            const MaterialPtr& mat = r->MaterialFor(s);
            const Vector4 color = mat ? mat->color() : Vector4(1.0f, 0.0f, 1.0f, 1.0f);
            const Vector3 emission = mat ? mat->emission() : Vector3(0.0f);
            std::fill(remap.begin(), remap.end(), UINT32_MAX);
            const uint32_t end = std::min<uint32_t>(subs[s].indexStart + subs[s].indexCount,
                                                    static_cast<uint32_t>(mesh.indices.size()));
            for (uint32_t i = subs[s].indexStart; i + 2 < end; i += 3) {
                uint32_t tri[3];
                for (int k = 0; k < 3; ++k) {
                    const uint32_t src = mesh.indices[i + static_cast<uint32_t>(k)];
                    if (remap[src] == UINT32_MAX) {
                        remap[src] = static_cast<uint32_t>(b.vertices.size());
                        const Vector3 p = Vector3(model * Vector4(mesh.vertices[src], 1.0f));
                        const Vector3 n =
                            glm::normalize(normalMatrix * (src < mesh.normals.size() ? mesh.normals[src]
                                                                                     : Vector3(0, 1, 0)));
                        b.vertices.push_back(
                            {{p.x, p.y, p.z},
                             {n.x, n.y, n.z},
                             {color.r, color.g, color.b, color.a},
                             {emission.r, emission.g, emission.b, r->receiveShadows() ? 1.0f : 0.0f}});
                        b.min = glm::min(b.min, p);
                        b.max = glm::max(b.max, p);
                        if (r->castShadows()) {
                            b.cmin = glm::min(b.cmin, p);
                            b.cmax = glm::max(b.cmax, p);
                        }
                    }
                    tri[k] = remap[src];
                }
                if (mirrored) std::swap(tri[1], tri[2]);
                out.insert(out.end(), tri, tri + 3);
            }
        }
    }

    for (auto& [cell, b] : cells) {
        Chunk c;
        std::vector<uint32_t> indices = std::move(b.casterIndices);
        c.casterIndexCount = static_cast<GLsizei>(indices.size());
        indices.insert(indices.end(), b.otherIndices.begin(), b.otherIndices.end());
        c.indexCount = static_cast<GLsizei>(indices.size());
        c.boundsMin = b.min;
        c.boundsMax = b.max;
        c.casterMin = b.cmin;
        c.casterMax = b.cmax;
        c.drawDistance = std::get<2>(cell);
        glGenVertexArrays(1, &c.vao);
        glGenBuffers(1, &c.vbo);
        glGenBuffers(1, &c.ibo);
        glBindVertexArray(c.vao);
        glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(Vertex)),
                     b.vertices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(9);
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(10);
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, emission)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        chunks_.push_back(c);
    }
}
