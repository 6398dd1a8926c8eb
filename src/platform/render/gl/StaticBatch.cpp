/*
 * Merges the static renderers' meshes into world-space chunks, so the static world takes few draws
 * and no per-object transforms. Update compares a key of the static set with the last one built
 * and, when it differs, drops the old chunks, sorts triangles into grid cells on the CPU and
 * uploads one vertex array per cell. Within a chunk the shadow casters' indices come first, so one
 * index buffer can serve both a shadow pass and a scene pass. Clear, Release and Update make GL
 * calls and need the context current.
 */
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
// 24 bytes a vertex (the merged world is a quarter of a million of them, and llvmpipe keeps its
// own copy of every buffer in main memory): the normal packed as 10-10-10 signed, the colour and
// the emission (rgb, and in alpha whether the surface receives shadows) as 8-bit unsigned values,
// which is the precision the materials are made in. Emission above 1 is clamped.
struct Vertex {
    float pos[3];
    uint32_t normal;
    uint8_t color[4];
    uint8_t emission[4];
};
// The attribute stride and offsets below rely on this layout: 12 bytes of position and three
// packed words of 4.
static_assert(sizeof(Vertex) == 24);

uint32_t PackNormal(const Vector3& n) {
    // Scales to -511..511 and keeps the low ten bits in two's complement: 1.0 gives 511, -1.0
    // gives 513. The top two bits of the packed word stay 0, and the shader reads only xyz.
    auto field = [](float v) {
        return static_cast<uint32_t>(static_cast<int32_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f)) &
                                     0x3ff);
    };
    return field(n.x) | (field(n.y) << 10) | (field(n.z) << 20);
}
uint8_t Unorm8(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
struct Building {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> casterIndices, otherIndices;
    // Bounds start inside out, so the first vertex sets both ends. The caster bounds stay that way
    // in a cell without casters, where casterIndexCount is 0.
    Vector3 min{1e30f}, max{-1e30f}, cmin{1e30f}, cmax{-1e30f};
};

// Changes when the static set, their meshes or any of their materials change.
uint64_t KeyOf(const std::vector<MeshRenderer*>& renderers) {
    // Each step multiplies before adding, so the order of the renderers counts as well as their
    // contents.
    uint64_t key = MeshRenderer::staticVersion() * 1000003ull;
    for (MeshRenderer* r : renderers) {
        // Moving renderers add nothing here, so a change to their meshes or materials does not
        // force a merge.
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

// Leaves builtKey_ alone: Update calls this just after storing the new key.
void StaticBatch::Clear() {
    for (Chunk& c : chunks_) {
        glDeleteVertexArrays(1, &c.vao);
        glDeleteBuffers(1, &c.vbo);
        glDeleteBuffers(1, &c.ibo);
    }
    chunks_.clear();
}

void StaticBatch::Release() {
    Clear();
    // Without this, an Update on the same scene would match the old key and leave the chunks
    // empty.
    builtKey_ = 0;
}

bool StaticBatch::Update(const std::vector<MeshRenderer*>& renderers) {
    const uint64_t key = KeyOf(renderers);
    if (key == builtKey_) return false;
    // Stored even if the merge yields no chunks, so an empty static world is not gathered again
    // every frame.
    builtKey_ = key;
    Clear();

    std::map<std::tuple<int, int, float>, Building> cells;
    for (MeshRenderer* r : renderers) {
        if (!r->isStatic() || !r->mesh() || r->mesh()->vertices.empty()) continue;
        const Mesh& mesh = *r->mesh();
        const Matrix4 model = r->gameObject()->transform().localToWorldMatrix();
        // The inverse transpose keeps normals perpendicular to their faces under uneven scale; the
        // plain matrix would tilt them.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        // A negative determinant, as from a scale of (-1, 1, 1), means the transform turns
        // triangles inside out.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        const Vector3 centre = Vector3(model * Vector4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.0f));
        // A renderer goes whole into the cell of its bounds' centre, so a chunk can reach past its
        // cell. Floor keeps cells even across zero: -0.5 and 0.5 chunk sizes fall in cells -1 and
        // 0, where a cast would put both in 0. The draw distance is part of the key so that one
        // value holds for the whole chunk.
        const std::tuple<int, int, float> cell{static_cast<int>(std::floor(centre.x / kChunkSize)),
                                               static_cast<int>(std::floor(centre.z / kChunkSize)), r->drawDistance()};
        Building& b = cells[cell];
        // Vertices carry the colour of the submesh they are drawn in; a vertex shared by two
        // submeshes of different materials is duplicated.
        std::vector<uint32_t> remap(mesh.vertices.size(), UINT32_MAX);
        // Casting is decided per renderer, so all of its submeshes go to the same list.
        std::vector<uint32_t>& out = r->castShadows() ? b.casterIndices : b.otherIndices;
        const auto& subs = mesh.submeshes();
        for (size_t s = 0; s < subs.size(); ++s) {
            const MaterialPtr& mat = r->MaterialFor(s);
            // A submesh without a material shows up in magenta.
            const Vector4 color = mat ? mat->color() : Vector4(1.0f, 0.0f, 1.0f, 1.0f);
            const Vector3 emission = mat ? mat->emission() : Vector3(0.0f);
            std::fill(remap.begin(), remap.end(), UINT32_MAX);
            // The range is cut to the indices the mesh has, and the loop drops an incomplete last
            // triangle: with 7 indices from 0 it takes 0 and 3 and stops at 6.
            const uint32_t end = std::min<uint32_t>(subs[s].indexStart + subs[s].indexCount,
                                                    static_cast<uint32_t>(mesh.indices.size()));
            for (uint32_t i = subs[s].indexStart; i + 2 < end; i += 3) {
                uint32_t tri[3];
                for (int k = 0; k < 3; ++k) {
                    const uint32_t src = mesh.indices[i + static_cast<uint32_t>(k)];
                    // UINT32_MAX marks a vertex not yet copied for this submesh. Copying on first
                    // use leaves unreferenced vertices out of both the buffer and the bounds.
                    if (remap[src] == UINT32_MAX) {
                        remap[src] = static_cast<uint32_t>(b.vertices.size());
                        const Vector3 p = Vector3(model * Vector4(mesh.vertices[src], 1.0f));
                        const Vector3 n =
                            glm::normalize(normalMatrix * (src < mesh.normals.size() ? mesh.normals[src]
                                                                                     : Vector3(0, 1, 0)));
                        b.vertices.push_back(
                            {{p.x, p.y, p.z},
                             PackNormal(n),
                             {Unorm8(color.r), Unorm8(color.g), Unorm8(color.b), Unorm8(color.a)},
                             {Unorm8(emission.r), Unorm8(emission.g), Unorm8(emission.b),
                              static_cast<uint8_t>(r->receiveShadows() ? 255 : 0)}});
                        b.min = glm::min(b.min, p);
                        b.max = glm::max(b.max, p);
                        if (r->castShadows()) {
                            b.cmin = glm::min(b.cmin, p);
                            b.cmax = glm::max(b.cmax, p);
                        }
                    }
                    tri[k] = remap[src];
                }
                // Swapping two corners restores the winding that mirroring reversed, so face
                // culling treats the triangle like the others.
                if (mirrored) std::swap(tri[1], tri[2]);
                out.insert(out.end(), tri, tri + 3);
            }
        }
    }

    for (auto& [cell, b] : cells) {
        Chunk c;
        // Casters lead: with 300 caster indices and 120 others, the first 300 are enough for
        // shadows and all 420 draw the chunk.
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
        // The packed format requires four components; normalising brings the fields back to about
        // -1..1. Locations 0, 1, 9 and 10 match the lit vertex shader without INSTANCED.
        glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(9);
        glVertexAttribPointer(9, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(10);
        glVertexAttribPointer(10, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, emission)));
        // The vertex array records the index buffer binding, so this must come while it is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        // Unbound so that a later index buffer binding cannot change this chunk.
        glBindVertexArray(0);
        chunks_.push_back(c);
    }
    return true;
}
