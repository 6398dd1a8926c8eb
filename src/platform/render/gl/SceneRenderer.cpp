#include "platform/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/gtc/constants.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShadowFrustum.h"
#include "platform/render/gl/SceneShaders.h"
#include "platform/runtime/GameObject.h"

namespace {
// Distance from `p` to the box (0 inside it).
float DistanceToBox(const Vector3& p, const Vector3& lo, const Vector3& hi) {
    return glm::length(glm::max(glm::max(lo - p, p - hi), Vector3(0.0f)));
}

// Static cells binned between two hand-overs to the rasterizer: fewer loses the overlap, more
// pays llvmpipe's per-scene cost more often (8 gave the World 3 to 7 % shorter frames at the
// low and medium presets on two processors, measured frame by frame against none).
constexpr int kChunksPerFlush = 8;
}  // namespace

SceneRenderer::~SceneRenderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (nearestSampler_) glDeleteSamplers(1, &nearestSampler_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (skyVbo_) glDeleteBuffers(1, &skyVbo_);
    if (skyIbo_) glDeleteBuffers(1, &skyIbo_);
}

bool SceneRenderer::BuildSky(std::string* error) {
    using namespace SceneShaders;
    if (!sky_.Build(kSkyVertex, kSkyFragment, "", error) ||
        !sun_.Build(kSkyVertex, kSkyFragment, "#define SUN_DISC\n", error))
        return false;
    // Rings of the dome by elevation, closer together near the horizon where the colour turns.
    // The dome ends 4 degrees below the horizon, where the sun's glow has faded to nothing: below
    // that it would be the horizon's colour, which is the colour the scene was cleared to, over
    // ground that covers it anyway. Rasterizing that lower half, only for its pixels to fail the
    // depth test, measured 5 % of a frame at the medium preset and 7-12 % at high.
    static constexpr float kRings[] = {-4, 0, 2, 5, 10, 18, 30, 48, 70, 90};
    constexpr int kSegments = 32;
    std::vector<float> dirs;
    std::vector<uint32_t> indices;
    const int rings = static_cast<int>(std::size(kRings));
    for (int r = 0; r < rings; ++r) {
        const float el = glm::radians(kRings[r]);
        for (int a = 0; a <= kSegments; ++a) {
            const float az = glm::two_pi<float>() * static_cast<float>(a) / kSegments;
            dirs.insert(dirs.end(), {std::cos(el) * std::sin(az), std::sin(el), std::cos(el) * std::cos(az)});
        }
    }
    // Both windings would do (the sky is drawn without culling); kept consistent anyway.
    for (int r = 0; r + 1 < rings; ++r)
        for (int a = 0; a < kSegments; ++a) {
            const auto i = static_cast<uint32_t>(r * (kSegments + 1) + a), j = i + kSegments + 1;
            indices.insert(indices.end(), {i, j, i + 1, i + 1, j, j + 1});
        }
    skyIndexCount_ = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glGenBuffers(1, &skyIbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dirs.size() * sizeof(float)), dirs.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::DrawSky(const Matrix4& rotationProj, const Vector3& toSun) {
    const RenderSettings& settings = RenderSettings::Current();
    // First, over the cleared target and under everything: no depth is read or written, and the
    // world drawn after it covers it. It samples nothing, so the driver can take it (like the
    // land past the shadow distance) while the shadow map is still being rasterized.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    for (ShaderProgram* p : {&sky_, &sun_}) {
        p->Use();
        p->Set("uRotationProj", rotationProj);
        p->Set("uToSun", toSun);
        p->Set("uHorizon", settings.skyColor());
        p->Set("uZenith", settings.skyZenithColor());
        p->Set("uSunColor", settings.sunColor());
        p->Set("uSunRadius", glm::radians(2.2f));
        if (p == &sky_) {
            glBindVertexArray(skyVao_);
            glDrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_INT, nullptr);
        } else if (toSun.y > -0.05f) {
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLE_FAN, 0, 18);
        }
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

bool SceneRenderer::Init(std::string* error) {
    using namespace SceneShaders;
    if (!litStatic_.Build(kLitVertex, kLitFragment, "", error) ||
        !litInstanced_.Build(kLitVertex, kLitFragment, "#define INSTANCED\n", error) ||
        !depthStatic_.Build(kDepthVertex, kDepthFragment, "", error) ||
        !depthInstanced_.Build(kDepthVertex, kDepthFragment, "#define INSTANCED\n", error) ||
        !upscale_.Build(kUpscaleVertex, kUpscaleFragment, "", error))
        return false;
    glGenVertexArrays(1, &emptyVao_);
    glGenSamplers(1, &nearestSampler_);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!BuildSky(error)) return false;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    maxSamples_ = std::max(maxSamples_, 1);
    glGenBuffers(1, &instanceBuffer_);
    // Bound when shadows are off, so the sampler always has a complete depth texture.
    if (!noShadow_.Ensure(1)) {
        if (error) *error = "the driver cannot make a depth texture framebuffer";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, noShadow_.fbo());
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void SceneRenderer::Prepare(const RenderSettings&) {
    // The programs without the shadow lookup: everything draws with them when shadows are off,
    // and the land past the shadow distance when they are on.
    BuildUnshadowed();
}

void SceneRenderer::BuildUnshadowed() {
    if (unshadowedTried_) return;
    unshadowedTried_ = true;
    using namespace SceneShaders;
    std::string error;
    unshadowed_ = litStaticNoShadow_.Build(kLitVertex, kLitFragment, "#define NO_SHADOWS\n", &error) &&
                  litInstancedNoShadow_.Build(kLitVertex, kLitFragment, "#define INSTANCED\n#define NO_SHADOWS\n",
                                              &error);
}

void SceneRenderer::ReleaseSceneBuffers() {
    // The scene, resolve and shadow targets stay: llvmpipe did not free the storage of a
    // multisampled buffer that was deleted, or given new storage, and made again (each time the
    // Map or a loading screen came between two scenes at the high preset, 28 MB more stayed
    // resident, without end). Kept, they are a fixed 30 MB at that preset and 4 MB at medium.
    // Every frame of the Map comes here: once the buffers are gone there is nothing to do.
    if (!holdsSceneBuffers() && groups_.empty()) return;
    staticBatch_.Release();
    groups_.clear();  // their meshes' references too, so the sweep below finds them gone
    groupCount_ = 0;
    groupIndex_.clear();
    upload_ = {};
    visibleChunks_ = {};
    meshes_.Sweep();
    if (instanceCapacity_) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STREAM_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        instanceCapacity_ = 0;
    }
}

bool SceneRenderer::holdsSceneBuffers() const {
    return !staticBatch_.chunks().empty() || instanceCapacity_ > 0;
}

void SceneRenderer::Gather(const Frustum& view, const Frustum* shadow, const Vector3& eye, float viewDistance) {
    for (size_t i = 0; i < groupCount_; ++i) {
        groups_[i].view.clear();
        groups_[i].shadow.clear();
        groups_[i].mesh.reset();
    }
    groupCount_ = 0;
    groupIndex_.clear();
    for (MeshRenderer* r : MeshRenderer::active()) {
        if (r->isStatic() || !r->mesh() || r->mesh()->indices.empty()) continue;
        const Mesh& mesh = *r->mesh();
        const Matrix4 model = r->gameObject()->transform().localToWorldMatrix();
        const Vector3 centre = Vector3(model * Vector4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.0f));
        const float scale = std::max(
            {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
        const float radius = glm::length(mesh.boundsMax() - mesh.boundsMin()) * 0.5f * scale;
        const float reach = r->drawDistance() > 0.0f ? std::min(r->drawDistance(), viewDistance) : viewDistance;
        if (glm::length(centre - eye) - radius > reach) {
            ++stats_.culledByDistance;
            continue;
        }
        const bool inView = view.IntersectsSphere(centre, radius);
        const bool inShadow = shadow && r->castShadows() && shadow->IntersectsSphere(centre, radius);
        if (!inView && !inShadow) continue;

        InstanceData d;
        std::copy(&model[0][0], &model[0][0] + 16, d.model);
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
        std::copy(&nm[0][0], &nm[0][0] + 9, d.normal);
        // A mirroring transform turns the winding over; such instances draw in groups of their own
        // with the front face flipped.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        const auto& subs = mesh.submeshes();
        for (size_t s = 0; s < subs.size(); ++s) {
            if (subs[s].indexCount == 0) continue;
            const MaterialPtr& mat = r->MaterialFor(s);
            const Vector4 c = mat ? mat->color() : Vector4(1.0f, 0.0f, 1.0f, 1.0f);
            const Vector3 e = mat ? mat->emission() : Vector3(0.0f);
            d.color[0] = c.r, d.color[1] = c.g, d.color[2] = c.b, d.color[3] = c.a;
            d.emission[0] = e.r, d.emission[1] = e.g, d.emission[2] = e.b;
            d.emission[3] = r->receiveShadows() ? 1.0f : 0.0f;
            const uint64_t key = (mesh.id() * 64 + std::min<uint64_t>(s, 63)) * 2 + (mirrored ? 1 : 0);
            auto [it, fresh] = groupIndex_.try_emplace(key, groupCount_);
            if (fresh) {
                if (groups_.size() <= groupCount_) groups_.emplace_back();
                groups_[groupCount_].mesh = r->mesh();
                groups_[groupCount_].submesh = static_cast<uint32_t>(s);
                groups_[groupCount_].mirrored = mirrored;
                ++groupCount_;
            }
            Group& g = groups_[it->second];
            if (inView) g.view.push_back(d);
            if (inShadow) g.shadow.push_back(d);
        }
    }
    // One upload for the frame: each group's view instances, then its shadow instances.
    upload_.clear();
    for (size_t i = 0; i < groupCount_; ++i) {
        Group& g = groups_[i];
        g.viewOffset = upload_.size();
        upload_.insert(upload_.end(), g.view.begin(), g.view.end());
        g.shadowOffset = upload_.size();
        upload_.insert(upload_.end(), g.shadow.begin(), g.shadow.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = upload_.size() * sizeof(InstanceData);
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Orphan last frame's storage so the driver need not wait for draws still reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());
}

void SceneRenderer::DrawGroups(bool shadowPass) {
    for (size_t i = 0; i < groupCount_; ++i) {
        Group& g = groups_[i];
        const auto& list = shadowPass ? g.shadow : g.view;
        if (list.empty()) continue;
        const auto& entry = meshes_.Get(g.mesh);
        const Mesh::Submesh sub = g.mesh->submeshes()[g.submesh];
        glBindVertexArray(entry.vao);
        glFrontFace(g.mirrored ? GL_CCW : GL_CW);
        GpuMeshCache::BindInstances(instanceBuffer_, shadowPass ? g.shadowOffset : g.viewOffset);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(sub.indexStart * sizeof(uint32_t)),
                                static_cast<GLsizei>(list.size()));
        ++(shadowPass ? stats_.shadowDraws : stats_.drawCalls);
        (shadowPass ? stats_.shadowTriangles : stats_.triangles) +=
            static_cast<long>(sub.indexCount / 3) * static_cast<long>(list.size());
        (shadowPass ? stats_.shadowInstances : stats_.instances) += static_cast<int>(list.size());
    }
}

void SceneRenderer::Render(GLuint target, int width, int height) {
    stats_ = Stats{};
    const RenderSettings& settings = RenderSettings::Current();
    const Vector3 sky = settings.skyColor();
    Camera* camera = Camera::main();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    if (!camera || width <= 0 || height <= 0) {
        glClearColor(sky.r, sky.g, sky.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // A scene without a camera (the map, a loading screen) keeps nothing of the 3D scene
        // before it but the targets (see ReleaseSceneBuffers).
        ReleaseSceneBuffers();
        return;
    }
    if (++frame_ % 600 == 0) meshes_.Sweep();

    const int sw = std::max(1, static_cast<int>(std::lround(width * settings.renderScale())));
    const int sh = std::max(1, static_cast<int>(std::lround(height * settings.renderScale())));
    int samples = std::min(settings.msaaSampleCount(), maxSamples_);
    if (samples < 2) samples = 1;
    // Always through the scene target, even unscaled: the window has no depth buffer of its own.
    // Should the driver refuse the target, the scene draws straight into the window, without a
    // depth test there, rather than not at all.
    const bool direct = !sceneTarget_.Ensure(sw, sh, samples);
    const GLuint drawFbo = direct ? target : sceneTarget_.fbo();
    const int vw = direct ? width : sw, vh = direct ? height : sh;
    stats_.sceneWidth = vw;
    stats_.sceneHeight = vh;
    stats_.samples = direct ? 1 : samples;

    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Matrix4 view = camera->ViewMatrix();
    const Matrix4 viewProj = camera->ProjectionMatrix(aspect) * view;
    const Frustum viewFrustum(viewProj);

    Light* light = Light::main();
    const float shadowDistance = std::min(settings.shadowDistance(), camera->farClipPlane());
    const bool shadows =
        light && light->shadows() && settings.mainLightCastShadows() && shadowDistance > 0.0f;
    stats_.shadows = shadows;
    ShadowFrustum sf;
    if (shadows) {
        sf = ShadowFrustum::Fit(view, glm::radians(camera->fieldOfView()), aspect, camera->nearClipPlane(),
                                shadowDistance, light->direction(), settings.mainLightShadowmapResolution());
    }
    const Frustum shadowFrustum(sf.viewProjection);

    stats_.staticRebuilt = staticBatch_.Update(MeshRenderer::active());
    const Vector3 eye = camera->transform()->position();
    // Past the fog's end the land is the sky's colour: nothing there need be drawn.
    const float viewDistance = std::max(settings.fogEnd(), 1.0f);
    Gather(viewFrustum, shadows ? &shadowFrustum : nullptr, eye, viewDistance);
    // Chunks close enough to draw: within the view distance and their own cull distance.
    auto nearEnough = [&](const StaticBatch::Chunk& c, const Vector3& lo, const Vector3& hi) {
        const float reach = c.drawDistance > 0.0f ? std::min(c.drawDistance, viewDistance) : viewDistance;
        return DistanceToBox(eye, lo, hi) <= reach;
    };

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    if (shadows && shadowMap_.Ensure(settings.mainLightShadowmapResolution())) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.fbo());
        glViewport(0, 0, shadowMap_.resolution(), shadowMap_.resolution());
        glClear(GL_DEPTH_BUFFER_BIT);
        // Only the faces turned towards the light: on a closed mesh they lie nearer the light than
        // its back, so the map holds the same depths for about half the triangles rasterized. A
        // single face casts only when its front is lit.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        depthStatic_.Use();
        depthStatic_.Set("uViewProj", sf.viewProjection);
        for (const auto& c : staticBatch_.chunks()) {
            if (c.casterIndexCount == 0 || !shadowFrustum.IntersectsBox(c.casterMin, c.casterMax) ||
                !nearEnough(c, c.casterMin, c.casterMax))
                continue;
            glBindVertexArray(c.vao);
            glDrawElements(GL_TRIANGLES, c.casterIndexCount, GL_UNSIGNED_INT, nullptr);
            ++stats_.shadowDraws;
            stats_.shadowTriangles += c.casterIndexCount / 3;
        }
        depthInstanced_.Use();
        depthInstanced_.Set("uViewProj", sf.viewProjection);
        DrawGroups(true);
        glDisable(GL_POLYGON_OFFSET_FILL);
    } else {
        stats_.shadows = false;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glViewport(0, 0, vw, vh);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Vector3 toLight = light ? -light->direction() : Vector3(0.0f, 1.0f, 0.0f);
    Matrix4 rotationView = view;
    rotationView[3] = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    DrawSky(camera->ProjectionMatrix(aspect) * rotationView, toLight);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the meshes' fronts turn clockwise on screen in this left-handed world
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, stats_.shadows ? shadowMap_.texture() : noShadow_.texture());

    // The programs that never sample the map: for everything without shadows, and for the land
    // wholly past the shadow distance with them (built the first time they are needed; if the
    // driver refuses them, the shadowed ones with the blank map draw the same).
    BuildUnshadowed();
    // Large shadow maps (the high preset) with four lookups, built the first time they are needed.
    const bool wantPcf = stats_.shadows && settings.mainLightShadowmapResolution() >= 1024;
    if (wantPcf && !pcfTried_) {
        pcfTried_ = true;
        using namespace SceneShaders;
        std::string error;
        pcf_ = litStaticPcf_.Build(kLitVertex, kLitFragment, "#define PCF4\n", &error) &&
               litInstancedPcf_.Build(kLitVertex, kLitFragment, "#define INSTANCED\n#define PCF4\n", &error);
    }
    const bool sampleShadows = stats_.shadows || !unshadowed_;
    const bool pcf = wantPcf && pcf_;
    ShaderProgram& litStatic = pcf ? litStaticPcf_ : sampleShadows ? litStatic_ : litStaticNoShadow_;
    ShaderProgram& litInstanced = pcf ? litInstancedPcf_ : sampleShadows ? litInstanced_ : litInstancedNoShadow_;
    stats_.shadowSampling = sampleShadows;
    stats_.shadowTaps = stats_.shadows ? (pcf ? 4 : 1) : 0;

    const Vector3 lightColor = light ? light->color() * light->intensity() : Vector3(0.0f);
    const float fogSpan = std::max(settings.fogEnd() - settings.fogStart(), 1e-3f);
    // With shadows, the static cells that lie wholly farther ahead than the shadow distance take
    // the program without the lookup: the map is fitted to the view out to that depth, so their
    // shadows would be gone or a few faint texels, and that land is a good part of the picture.
    const bool farUnshadowed = stats_.shadows && unshadowed_;
    ShaderProgram* const programs[] = {&litStatic, &litInstanced,
                                       farUnshadowed ? &litStaticNoShadow_ : nullptr};
    for (ShaderProgram* p : programs) {
        if (!p) continue;
        p->Use();
        p->Set("uViewProj", viewProj);
        p->Set("uShadowMatrix", sf.textureMatrix);
        p->Set("uToLight", toLight);
        p->Set("uLightColor", lightColor);
        p->Set("uAmbient", settings.ambientColor());
        p->Set("uGroundAmbient", settings.groundAmbientColor());
        p->Set("uCameraPos", eye);
        p->Set("uFog", Vector2(settings.fogStart(), 1.0f / fogSpan));
        p->Set("uFogColor", sky);
        p->Set("uShadowStrength", light ? std::clamp(light->shadowStrength(), 0.0f, 1.0f) : 0.0f);
        p->Set("uNormalOffset", sf.texelSize * 1.5f);
        p->Set("uShadowsOn", stats_.shadows ? 1.0f : 0.0f);
        p->Set("uShadowMap", 0);
        if (pcf) p->Set("uTexel", 1.0f / static_cast<float>(std::max(shadowMap_.resolution(), 1)));
    }
    // The cells past the shadow distance first, with their own program: it samples no shadow map,
    // so the driver draws them while the map is still being rasterized (a draw that samples the
    // map waits for it). Then the rest, nearest first, so the depth test turns away what lies
    // behind before it is shaded.
    const Vector3 ahead = camera->transform()->forward();
    auto pastShadows = [&](const StaticBatch::Chunk& c) {
        if (!farUnshadowed) return false;
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner((i & 1) ? c.boundsMax.x : c.boundsMin.x,
                                 (i & 2) ? c.boundsMax.y : c.boundsMin.y,
                                 (i & 4) ? c.boundsMax.z : c.boundsMin.z);
            if (glm::dot(corner - eye, ahead) <= shadowDistance) return false;
        }
        return true;
    };
    visibleChunks_.clear();
    for (const auto& c : staticBatch_.chunks()) {
        if (!viewFrustum.IntersectsBox(c.boundsMin, c.boundsMax)) continue;
        if (!nearEnough(c, c.boundsMin, c.boundsMax)) {
            ++stats_.culledByDistance;
            continue;
        }
        visibleChunks_.push_back({pastShadows(c), DistanceToBox(eye, c.boundsMin, c.boundsMax), &c});
    }
    std::sort(visibleChunks_.begin(), visibleChunks_.end(), [](const VisibleChunk& a, const VisibleChunk& b) {
        return a.pastShadows != b.pastShadows ? a.pastShadows : a.distance < b.distance;
    });
    ShaderProgram* inUse = nullptr;
    for (const VisibleChunk& v : visibleChunks_) {
        ShaderProgram* wanted = v.pastShadows ? &litStaticNoShadow_ : &litStatic;
        if (wanted != inUse) {
            wanted->Use();
            inUse = wanted;
        }
        const StaticBatch::Chunk& c = *v.chunk;
        glBindVertexArray(c.vao);
        glDrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += c.indexCount / 3;
        ++stats_.staticChunks;
        if (v.pastShadows) ++stats_.unshadowedChunks;
        // Hand the rasterizer the cells drawn so far every few cells: it works on the nearest
        // land while this thread bins the rest, instead of idling until the whole pass is in.
        if (stats_.staticChunks % kChunksPerFlush == 0) glFlush();
    }
    litInstanced.Use();
    DrawGroups(false);
    glFrontFace(GL_CW);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);

    if (!direct) {
        const bool sameSize = sw == width && sh == height;
        if (sameSize) {
            // Unscaled (render scale 1): one blit resolves and copies.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.fbo());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        } else {
            const RenderTarget* source = &sceneTarget_;
            // A multisampled buffer is resolved at its own size first (a scaled blit straight out
            // of one is invalid), into a texture the upscale can sample.
            if (samples > 1) {
                if (!resolveTarget_.Ensure(sw, sh, 1, false)) return;
                glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.fbo());
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveTarget_.fbo());
                glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                source = &resolveTarget_;
            }
            // A whole-number factor (the low preset's half scale) is pixel doubling: the same
            // quad without filtering, which llvmpipe does at about half the cost of a filtered
            // one. Drawn, not blitted: a scaled blit measured three to four times the quad's processor time.
            const bool repeated = width % sw == 0 && height % sh == 0 && width / sw == height / sh;
            stats_.upscale = repeated ? Stats::Upscale::Repeated : Stats::Upscale::Filtered;
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            glViewport(0, 0, width, height);
            upscale_.Use();
            upscale_.Set("uScene", 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, source->colorTexture());
            if (repeated) glBindSampler(0, nearestSampler_);
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
            glBindVertexArray(0);
            if (repeated) glBindSampler(0, 0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    }
}
