#pragma once
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "platform/runtime/Math.h"

class MeshRenderer;

// The static world baked into world-space vertex buffers, one per 50 m square of the ground
// plan, so the world costs one draw per visible chunk. Within a chunk the shadow casters come
// first, so the shadow pass draws a prefix of the same indices. Renderers with a cull distance
// go into chunks of their own per distance, which the renderer leaves out beyond it. Rebuilt whole when the static
// renderers change (scene loads); needs the GL context that made it.
class StaticBatch {
public:
    struct Chunk {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        GLsizei casterIndexCount = 0;
        Vector3 boundsMin{0.0f}, boundsMax{0.0f};
        Vector3 casterMin{0.0f}, casterMax{0.0f};
        float cullDistance = 0.0f;  // 0: drawn as far as the view reaches
    };

    static constexpr float kChunkSize = 50.0f;

    ~StaticBatch();
    // Rebuilds from the static renderers among `renderers` if their set or looks changed.
    void Update(const std::vector<MeshRenderer*>& renderers);
    const std::vector<Chunk>& chunks() const { return chunks_; }

private:
    void Clear();
    std::vector<Chunk> chunks_;
    uint64_t builtKey_ = 0;
};
