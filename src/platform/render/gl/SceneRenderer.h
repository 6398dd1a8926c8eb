#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/Mesh.h"
#include "platform/render/gl/GpuMeshCache.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/StaticBatch.h"

// Draws the 3D scene as `RenderSettings::Current()` asks: the main light's shadow map (casters
// culled to the shadow distance), then the batched static world and the moving meshes
// (one instanced draw per mesh and submesh) and the sky where nothing else was, through
// `Camera::main()`; nothing is drawn beyond the fog's end (there the land is the sky's colour
// anyway) or beyond a renderer's own cull distance. At the render scale and
// multisample count, resolved and scaled up into the caller's framebuffer. Needs a current GL 3.3
// core context for its whole life; main thread only.
class SceneRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int instances = 0;        // moving meshes drawn in the view
        int shadowInstances = 0;  // moving meshes drawn into the shadow map
        bool staticRebuilt = false;  // the static world was merged again this frame (a new scene)
        int staticChunks = 0;
        int unshadowedChunks = 0;  // of those, drawn without the shadow lookup (past its distance)
        int culledByDistance = 0;  // static chunks and moving meshes beyond the view or cull distance
        long triangles = 0;        // drawn in the scene pass (the world and the moving meshes)
        long shadowTriangles = 0;  // drawn into the shadow map
        int shadowDraws = 0;
        bool shadows = false;
        bool shadowSampling = false;  // the scene pass looked the shadow map up
        int shadowTaps = 0;           // filtered lookups per pixel (0 without shadows)
        int sceneWidth = 0, sceneHeight = 0, samples = 1;
        // How a scaled scene reached the target: not at all (drawn at the target's size),
        // repeated pixels (a whole-number factor) or a filtered draw.
        enum class Upscale { None, Repeated, Filtered } upscale = Upscale::None;
    };

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders; false with the reason in `error`.
    bool Init(std::string* error);
    // Builds the programs that Init leaves to their first use and `settings` will ask for (the
    // shadow-less variants when shadows are off), so the frame that first needs them does not
    // compile; the backend calls it while a transition's countdown runs. Programs a later change
    // of settings needs are still built at first use.
    void Prepare(const class RenderSettings& settings);
    // Draws into framebuffer `target` (0: the window) of width x height pixels.
    void Render(GLuint target, int width, int height);
    const Stats& stats() const { return stats_; }
    int maxSamples() const { return maxSamples_; }
    // Whether it holds buffers of a 3D scene: the merged land and the instance data. A frame
    // without a camera lets them go (the targets stay; see ReleaseSceneBuffers).
    bool holdsSceneBuffers() const;

private:
    struct Group {
        MeshPtr mesh;
        uint32_t submesh = 0;
        bool mirrored = false;
        std::vector<InstanceData> view, shadow;
        size_t viewOffset = 0, shadowOffset = 0;
    };
    void BuildUnshadowed();
    void ReleaseSceneBuffers();
    void Gather(const class Frustum& view, const class Frustum* shadow, const Vector3& eye, float viewDistance);
    void DrawGroups(bool shadowPass);
    bool BuildSky(std::string* error);
    void DrawSky(const Matrix4& rotationProj, const Vector3& toSun);

    ShaderProgram litStatic_, litInstanced_, depthStatic_, depthInstanced_, upscale_;
    ShaderProgram litStaticNoShadow_, litInstancedNoShadow_;  // shadows off: no shadow-map lookup
    bool unshadowedTried_ = false, unshadowed_ = false;
    ShaderProgram litStaticPcf_, litInstancedPcf_;  // four filtered lookups (large shadow maps)
    bool pcfTried_ = false, pcf_ = false;
    ShaderProgram sky_, sun_;
    GLuint skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;
    GLsizei skyIndexCount_ = 0;
    GLuint emptyVao_ = 0;
    GLuint nearestSampler_ = 0;  // the whole-number upscale's pixel doubling
    GpuMeshCache meshes_;
    StaticBatch staticBatch_;
    struct VisibleChunk {
        bool pastShadows;  // wholly farther ahead than the shadow distance
        float distance;
        const StaticBatch::Chunk* chunk;
    };
    std::vector<VisibleChunk> visibleChunks_;  // reused every frame
    RenderTarget sceneTarget_, resolveTarget_;
    ShadowMapTarget shadowMap_, noShadow_;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    std::vector<Group> groups_;
    size_t groupCount_ = 0;
    std::unordered_map<uint64_t, size_t> groupIndex_;
    std::vector<InstanceData> upload_;
    int maxSamples_ = 1;
    int frame_ = 0;
    Stats stats_;
};
