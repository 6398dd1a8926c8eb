#pragma once
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "platform/runtime/Math.h"

class MeshRenderer;

// The static world baked into world-space vertex buffers, one per 50 m square of the ground
// plan (and per draw distance), so the world costs one draw per visible chunk. Within a chunk the shadow casters come
// first, so the shadow pass draws a prefix of the same indices. Rebuilt whole when the static
// renderers change (scene loads); needs the GL context that made it.
class StaticBatch {
public:
    struct Chunk {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        GLsizei casterIndexCount = 0;
        Vector3 boundsMin{0.0f}, boundsMax{0.0f};
        Vector3 casterMin{0.0f}, casterMax{0.0f};
        float drawDistance = 0.0f;  // 0: drawn at any distance
    };

    static constexpr float kChunkSize = 50.0f;

    ~StaticBatch();
    // Rebuilds from the static renderers among `renderers` if their set or looks changed.
    // Returns whether the chunks were built again (the set of static renderers changed).
    bool Update(const std::vector<MeshRenderer*>& renderers);
    const std::vector<Chunk>& chunks() const { return chunks_; }
    // Drops every chunk; the next Update builds again.
    void Release();

private:
    void Clear();
    std::vector<Chunk> chunks_;
    uint64_t builtKey_ = 0;
};
