#pragma once
#include "platform/runtime/Math.h"

// What the renderer is asked to do, one set per application (`RenderSettings::Current()`).
// Plain values that the settings screen and the console write and the GL renderer reads at the
// start of each frame, so every change takes effect on the next frame; headless they are only
// recorded. Main thread only.
class RenderSettings {
public:
    static RenderSettings& Current();
    // Back to the medium defaults; tests only.
    static void ResetForTests();

    // The 3D scene is drawn at this fraction of the window's size and scaled up; the interface
    // is always drawn at full size. Clamped to 0.1..2.
    float renderScale() const { return renderScale_; }
    void SetRenderScale(float scale);

    // Multisample count of the 3D scene: 1 (off), 2, 4 or 8; other values go to the nearest of
    // these. The renderer uses at most what the GL driver offers (llvmpipe: 4).
    int msaaSampleCount() const { return msaa_; }
    void SetMsaaSampleCount(int samples);

    bool mainLightCastShadows() const { return shadows_; }
    void SetMainLightCastShadows(bool value) { shadows_ = value; }
    // Side of the square shadow map in texels, clamped to 64..8192.
    int mainLightShadowmapResolution() const { return shadowResolution_; }
    void SetMainLightShadowmapResolution(int texels);
    // Shadows are drawn up to this far from the camera (metres); 0 or less draws none.
    float shadowDistance() const { return shadowDistance_; }
    void SetShadowDistance(float metres) { shadowDistance_ = metres; }

    // Frames per second the desktop loop waits for; 0 or less runs uncapped.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // The quality levels of the console's "quality" command: 0 low (scale 0.5, no shadows,
    // no multisampling), 1 medium (0.75, shadows 512 at 50 m), 2 high (1.0, shadows 1024 at 80 m,
    // 4 samples). Indices outside 0..2 are clamped. The frame cap is left alone.
    int qualityLevel() const { return qualityLevel_; }
    void SetQualityLevel(int level);

    // The environment: background, the light that reaches surfaces the main light does not,
    // and a linear fog toward the sky colour from fogStart to fogEnd metres. Nothing farther
    // than fogEnd is drawn: it is the view distance.
    const Vector3& skyColor() const { return skyColor_; }
    void SetSkyColor(const Vector3& c) { skyColor_ = c; }
    // The sky is a gradient from skyColor at the horizon (the fog's colour too) to the zenith,
    // with the sun drawn where the main light comes from.
    const Vector3& skyZenithColor() const { return skyZenithColor_; }
    void SetSkyZenithColor(const Vector3& c) { skyZenithColor_ = c; }
    const Vector3& sunColor() const { return sunColor_; }
    void SetSunColor(const Vector3& c) { sunColor_ = c; }
    // Ambient light of faces turned to the sky, and of faces turned to the ground (mixed by the
    // normal's height in between).
    const Vector3& ambientColor() const { return ambientColor_; }
    void SetAmbientColor(const Vector3& c) { ambientColor_ = c; }
    const Vector3& groundAmbientColor() const { return groundAmbientColor_; }
    void SetGroundAmbientColor(const Vector3& c) { groundAmbientColor_ = c; }
    float fogStart() const { return fogStart_; }
    float fogEnd() const { return fogEnd_; }
    void SetFog(float start, float end) {
        fogStart_ = start;
        fogEnd_ = end;
    }

private:
    float renderScale_ = 0.75f;
    int msaa_ = 1;
    bool shadows_ = true;
    int shadowResolution_ = 512;
    float shadowDistance_ = 50.0f;
    int targetFrameRate_ = 30;
    int qualityLevel_ = 1;
    Vector3 skyColor_{0.70f, 0.80f, 0.88f};
    Vector3 skyZenithColor_{0.27f, 0.50f, 0.84f};
    Vector3 sunColor_{1.0f, 0.93f, 0.76f};
    Vector3 ambientColor_{0.48f, 0.52f, 0.58f};
    Vector3 groundAmbientColor_{0.38f, 0.36f, 0.31f};
    float fogStart_ = 80.0f;
    float fogEnd_ = 330.0f;
};
