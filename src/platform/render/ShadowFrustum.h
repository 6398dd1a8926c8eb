#pragma once
#include "platform/runtime/Math.h"

// The orthographic view of the main light's shadow map: a square around the sphere that holds
// the camera's view out to the shadow distance, its centre snapped to whole texels of the map
// so the shadows do not crawl as the camera moves, and its depth reaching `casterReach` metres
// back toward the light so casters outside the view still throw shadows into it. Pure math.
struct ShadowFrustum {
    Matrix4 viewProjection{1.0f};  // world to clip space of the shadow pass
    Matrix4 textureMatrix{1.0f};   // world to shadow-map coordinates (0..1 on each axis)
    float texelSize = 0.0f;        // metres per texel
    float radius = 0.0f;

    // `cameraView`/`fovY` (radians)/`aspect`/`near` describe the camera; `lightDirection` is the
    // way the light travels.
    static ShadowFrustum Fit(const Matrix4& cameraView, float fovY, float aspect, float near, float distance,
                             const Vector3& lightDirection, int resolution, float casterReach = 150.0f);
};
