#pragma once
#include <epoxy/gl.h>

// An offscreen framebuffer with an RGBA8 colour buffer and a depth buffer, optionally
// multisampled; reallocated when asked for another size or sample count. Needs the GL context
// that made it.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget() { Release(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // False if the driver will not complete the framebuffer.
    bool Ensure(int width, int height, int samples, bool withDepth = true);
    GLuint fbo() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    // The colour texture of a single-sampled target (0 when multisampled).
    GLuint colorTexture() const { return texture_; }

private:
    void Release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0, texture_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    bool withDepth_ = true;
};

// The main light's depth map, sampled with comparison (sampler2DShadow) and linear filtering;
// outside the map it answers "lit".
class ShadowMapTarget {
public:
    ~ShadowMapTarget();
    bool Ensure(int resolution);
    GLuint fbo() const { return fbo_; }
    GLuint texture() const { return texture_; }
    int resolution() const { return resolution_; }

private:
    GLuint fbo_ = 0, texture_ = 0;
    int resolution_ = 0;
};
