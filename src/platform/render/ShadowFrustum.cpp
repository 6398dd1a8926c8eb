#include "platform/render/ShadowFrustum.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

ShadowFrustum ShadowFrustum::Fit(const Matrix4& cameraView, float fovY, float aspect, float near,
                                 float distance, const Vector3& lightDirection, int resolution,
                                 float casterReach) {
    ShadowFrustum out;
    // The slice's bounding sphere depends only on the lens, not on where the camera looks, so its
    // size stays fixed while the camera turns. The centre sits on the view axis where the near
    // and far corners are equally far: z = (n + f)/2 + (f^2 - n^2) k / 2 with k = tan^2 terms.
    const float tanY = std::tan(fovY * 0.5f);
    const float k = tanY * tanY * (1.0f + aspect * aspect);
    const float f = distance;
    float zc = 0.5f * (near + f) * (1.0f + k);
    if (zc > f) zc = f;  // very wide lenses: the far rectangle's centre is the tighter sphere
    const float farHalf2 = f * f * k;
    const float nearHalf2 = near * near * k;
    const float radius =
        std::ceil(std::sqrt(std::max((f - zc) * (f - zc) + farHalf2, (zc - near) * (zc - near) + nearHalf2)) *
                  16.0f) /
        16.0f;
    const Matrix4 cameraToWorld = glm::inverse(cameraView);
    const Vector3 centre = Vector3(cameraToWorld * Vector4(0.0f, 0.0f, zc, 1.0f));

    // A light view fixed in the world (only its direction matters) so snapping is in a grid
    // that does not move with the camera.
    const Vector3 dir = glm::normalize(lightDirection);
    const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 1.0f, 0.0f);
    const Matrix4 lightView = glm::lookAtLH(Vector3(0.0f), dir, up);
    Vector3 c = Vector3(lightView * Vector4(centre, 1.0f));
    out.texelSize = 2.0f * radius / static_cast<float>(resolution);
    c.x = std::floor(c.x / out.texelSize) * out.texelSize;
    c.y = std::floor(c.y / out.texelSize) * out.texelSize;
    const Matrix4 projection = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                               c.z - radius - casterReach, c.z + radius);
    out.viewProjection = projection * lightView;
    const Matrix4 bias =
        glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
    out.textureMatrix = bias * out.viewProjection;
    out.radius = radius;
    return out;
}
