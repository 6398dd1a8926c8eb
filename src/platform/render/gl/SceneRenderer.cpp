#include "platform/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShadowFrustum.h"
#include "platform/render/gl/SceneShaders.h"
#include "platform/runtime/GameObject.h"

SceneRenderer::~SceneRenderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SceneRenderer::Init(std::string* error) {
    using namespace SceneShaders;
    if (!litStatic_.Build(kLitVertex, kLitFragment, "", error) ||
        !litInstanced_.Build(kLitVertex, kLitFragment, "#define INSTANCED\n", error) ||
        !depthStatic_.Build(kDepthVertex, kDepthFragment, "", error) ||
        !depthInstanced_.Build(kDepthVertex, kDepthFragment, "#define INSTANCED\n", error) ||
        !upscale_.Build(kUpscaleVertex, kUpscaleFragment, "", error))
        return false;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    maxSamples_ = std::max(maxSamples_, 1);
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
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

void SceneRenderer::Prepare(const RenderSettings& settings) {
    if (settings.mainLightCastShadows() && settings.shadowDistance() > 0.0f) return;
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

void SceneRenderer::Gather(const Frustum& view, const Frustum* shadow) {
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
        return;
    }
    if (++frame_ % 600 == 0) meshes_.Sweep();

    const int sw = std::max(1, static_cast<int>(std::lround(width * settings.renderScale())));
    const int sh = std::max(1, static_cast<int>(std::lround(height * settings.renderScale())));
    int samples = std::min(settings.msaaSampleCount(), maxSamples_);
    if (samples < 2) samples = 1;
    bool direct = sw == width && sh == height && samples == 1;
    GLuint drawFbo = target;
    if (!direct) {
        if (sceneTarget_.Ensure(sw, sh, samples))
            drawFbo = sceneTarget_.fbo();
        else
            direct = true;  // the driver refused the target: draw unscaled rather than nothing
    }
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

    staticBatch_.Update(MeshRenderer::active());
    Gather(viewFrustum, shadows ? &shadowFrustum : nullptr);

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
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        depthStatic_.Use();
        depthStatic_.Set("uViewProj", sf.viewProjection);
        for (const auto& c : staticBatch_.chunks()) {
            if (c.casterIndexCount == 0 || !shadowFrustum.IntersectsBox(c.casterMin, c.casterMax)) continue;
            glBindVertexArray(c.vao);
            glDrawElements(GL_TRIANGLES, c.casterIndexCount, GL_UNSIGNED_INT, nullptr);
            ++stats_.shadowDraws;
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
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the meshes' fronts turn clockwise on screen in this left-handed world
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, stats_.shadows ? shadowMap_.texture() : noShadow_.texture());

    // Without shadows the programs that never sample the map (built the first time they are
    // needed; if the driver refuses them, the shadowed ones with the blank map draw the same).
    if (!stats_.shadows) BuildUnshadowed();
    const bool sampleShadows = stats_.shadows || !unshadowed_;
    ShaderProgram& litStatic = sampleShadows ? litStatic_ : litStaticNoShadow_;
    ShaderProgram& litInstanced = sampleShadows ? litInstanced_ : litInstancedNoShadow_;
    stats_.shadowSampling = sampleShadows;

    const Vector3 toLight = light ? -light->direction() : Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 lightColor = light ? light->color() * light->intensity() : Vector3(0.0f);
    const float fogSpan = std::max(settings.fogEnd() - settings.fogStart(), 1e-3f);
    for (ShaderProgram* p : {&litStatic, &litInstanced}) {
        p->Use();
        p->Set("uViewProj", viewProj);
        p->Set("uShadowMatrix", sf.textureMatrix);
        p->Set("uToLight", toLight);
        p->Set("uLightColor", lightColor);
        p->Set("uAmbient", settings.ambientColor());
        p->Set("uCameraPos", camera->transform()->position());
        p->Set("uFog", Vector2(settings.fogStart(), 1.0f / fogSpan));
        p->Set("uFogColor", sky);
        p->Set("uShadowStrength", light ? std::clamp(light->shadowStrength(), 0.0f, 1.0f) : 0.0f);
        p->Set("uNormalOffset", sf.texelSize * 1.5f);
        p->Set("uShadowsOn", stats_.shadows ? 1.0f : 0.0f);
        p->Set("uShadowMap", 0);
    }
    litStatic.Use();
    // Visible chunks nearest first, so the depth test spares the pixels of what lies behind.
    const Vector3 eye = camera->transform()->position();
    visibleChunks_.clear();
    for (const auto& c : staticBatch_.chunks()) {
        if (!viewFrustum.IntersectsBox(c.boundsMin, c.boundsMax)) continue;
        const float distance = glm::length(glm::clamp(eye, c.boundsMin, c.boundsMax) - eye);
        if (c.drawDistance > 0.0f && distance > c.drawDistance) continue;
        visibleChunks_.emplace_back(distance, &c);
    }
    std::sort(visibleChunks_.begin(), visibleChunks_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, chunk] : visibleChunks_) {
        const auto& c = *chunk;
        glBindVertexArray(c.vao);
        glDrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        ++stats_.staticChunks;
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
            // Unscaled (multisampled, or the driver's choice): one blit resolves and copies.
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
            // Drawn as a textured triangle rather than a scaled blit.
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            glViewport(0, 0, width, height);
            upscale_.Use();
            upscale_.Set("uScene", 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, source->colorTexture());
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glBindVertexArray(0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    }
}
