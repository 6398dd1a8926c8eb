#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/render/Mesh.h"

// Per-instance data of the instanced pass, in the attribute layout of SceneShaders.
struct InstanceData {
    float model[16];
    float normal[9];
    float color[4];
    float emission[4];  // rgb emission, a: receives shadows
};

// GL copies of meshes, uploaded on first use and again when a mesh's version changes; entries
// of meshes that are gone are dropped by Sweep. Each entry's VAO has the mesh's position and
// normal; the instance attributes are pointed at the shared instance buffer for each draw.
// Needs the GL context that made it; main thread only.
class GpuMeshCache {
public:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        uint64_t version = 0;
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
    };

    ~GpuMeshCache();
    const Entry& Get(const MeshPtr& mesh);
    void Sweep();
    // Points locations 2..10 of the bound VAO at `buffer`, starting at instance `first`.
    static void BindInstances(GLuint buffer, size_t first);

private:
    static void Release(Entry& e);
    std::unordered_map<uint64_t, Entry> entries_;
};
