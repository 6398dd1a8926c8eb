#pragma once

// GLSL of the 3D passes. Lighting, fog and the shadow-map coordinate are worked out per vertex:
// on software GL the fragment stage is what costs, and flat-coloured meshes look the same.
// INSTANCED selects per-instance transforms and colours (moving objects); without it the
// vertices are already in world space and carry their colour (the batched static world).
// NO_SHADOWS leaves the shadow map out altogether (shadows off): the lookup is a good part of the
// fragment stage's cost on software GL, and the answer would be "lit" everywhere anyway.
// PCF4 takes four filtered lookups a texel apart instead of one (the high preset): each is a 2x2
// comparison already, so the shadow's edge is a soft ramp over about three texels, not a saw.
// The ambient term is a hemisphere: sky-tinted on faces turned up, ground-tinted on faces turned
// down, so a side the sun does not reach is never black.
namespace SceneShaders {

inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
#ifdef INSTANCED
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
#endif
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aEmission;  // rgb emission, a: 1 if the surface receives shadows

uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec2 uFog;  // start, 1 / (end - start)
uniform float uShadowStrength;
uniform float uNormalOffset;
uniform float uShadowsOn;

out vec3 vBase;
#ifndef NO_SHADOWS
out vec3 vDirect;
out vec3 vShadowCoord;
#endif
out float vFog;

void main() {
#ifdef INSTANCED
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 world = (model * vec4(aPos, 1.0)).xyz;
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
#else
    vec3 world = aPos;
    vec3 n = normalize(aNormal);
#endif
    float ndl = max(dot(n, uToLight), 0.0);
    vec3 direct = aColor.rgb * uLightColor * ndl;
    vec3 ambient = aColor.rgb * mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
#ifdef NO_SHADOWS
    vBase = ambient + aEmission.rgb + direct;
#else
    float shadowed = uShadowsOn * aEmission.a * uShadowStrength;
    vBase = ambient + aEmission.rgb + direct * (1.0 - shadowed);
    vDirect = direct * shadowed;
    // Normal offset: pull the lookup off the surface, more where the light grazes it.
    vec3 s = (uShadowMatrix * vec4(world + n * (uNormalOffset * (1.0 - ndl)), 1.0)).xyz;
    vShadowCoord = vec3(s.xy, min(s.z, 1.0));
#endif
    vFog = clamp((distance(world, uCameraPos) - uFog.x) * uFog.y, 0.0, 1.0);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vBase;
#ifndef NO_SHADOWS
in vec3 vDirect;
in vec3 vShadowCoord;
uniform sampler2DShadow uShadowMap;
#endif
in float vFog;
uniform vec3 uFogColor;
#ifdef PCF4
uniform float uTexel;  // one shadow-map texel in texture coordinates
#endif
out vec4 fragColor;
void main() {
#ifdef NO_SHADOWS
    fragColor = vec4(mix(vBase, uFogColor, vFog), 1.0);
#else
    // Outside the map the border (depth 1) answers "lit"; GL_LINEAR gives 2x2 filtering.
#ifdef PCF4
    float lit = 0.25 * (texture(uShadowMap, vShadowCoord + vec3(-0.5 * uTexel, -0.5 * uTexel, 0.0)) +
                        texture(uShadowMap, vShadowCoord + vec3(0.5 * uTexel, -0.5 * uTexel, 0.0)) +
                        texture(uShadowMap, vShadowCoord + vec3(-0.5 * uTexel, 0.5 * uTexel, 0.0)) +
                        texture(uShadowMap, vShadowCoord + vec3(0.5 * uTexel, 0.5 * uTexel, 0.0)));
#else
    float lit = texture(uShadowMap, vShadowCoord);
#endif
    fragColor = vec4(mix(vBase + vDirect * lit, uFogColor, vFog), 1.0);
#endif
}
)";

inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
#ifdef INSTANCED
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
#endif
uniform mat4 uViewProj;
void main() {
#ifdef INSTANCED
    vec3 world = (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0)).xyz;
#else
    vec3 world = aPos;
#endif
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky: a dome round the camera, drawn first with no depth test so the world covers it,
// coloured per vertex from the horizon to the zenith with a glow round the
// sun. Below the horizon it is the horizon's colour (the dome ends a little below it, over the
// clear of that colour), which is also the fog's, so the fogged land runs into the sky without
// an edge. SUN_DISC draws the sun itself as a fan of gl_VertexID
// (vertex 0 the centre) instead of the dome.
inline constexpr const char* kSkyVertex = R"(#version 330 core
#ifndef SUN_DISC
layout(location = 0) in vec3 aDir;
#endif
uniform mat4 uRotationProj;  // projection * view without the camera's position
uniform vec3 uToSun;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunColor;
uniform float uSunRadius;  // radians
out vec3 vColor;
void main() {
#ifdef SUN_DISC
    vec3 side = normalize(cross(abs(uToSun.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), uToSun));
    vec3 up = cross(uToSun, side);
    float a = float(gl_VertexID - 1) * (6.2831853 / 16.0);
    float r = gl_VertexID == 0 ? 0.0 : uSunRadius;
    vec3 dir = normalize(uToSun + (side * cos(a) + up * sin(a)) * r);
    vColor = uSunColor;
#else
    vec3 dir = normalize(aDir);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(uHorizon, uZenith, pow(up, 0.55));
    float toSun = max(dot(dir, uToSun), 0.0);
    float glow = 0.35 * pow(toSun, 6.0) + 0.12 * pow(toSun, 2.0);
    vColor = sky + uSunColor * glow * smoothstep(-0.05, 0.05, dir.y);
#endif
    vec4 p = uRotationProj * vec4(dir, 0.0);
    gl_Position = p.xyww;
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The scaled scene drawn over the whole target: a fan of four corners, (-1,-1), (1,-1), (1,1),
// (-1,1). llvmpipe bins a window-aligned quad as one rectangle, without the per-pixel edge tests
// of two triangles or of one triangle larger than the screen (about 1 ms of processor time a
// frame less than that triangle at the medium preset's scale).
inline constexpr const char* kUpscaleVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 || gl_VertexID == 2 ? 1.0 : -1.0, gl_VertexID >= 2 ? 1.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kUpscaleFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

}  // namespace SceneShaders
