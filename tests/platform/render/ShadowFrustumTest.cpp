/*
 * Checks that a light's shadow map covers a camera's view and holds steady as the camera moves,
 * and that culling against a camera frustum keeps and drops the right shapes. The shadow tests
 * build a view matrix, fit a map to it and carry world points into map coordinates, where 0 to 1
 * is inside. The culling test builds its frustum straight from a projection and a view, and needs
 * no light.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Frustum.h"
#include "platform/render/ShadowFrustum.h"

namespace {
// Points the way the light travels, so subtracting a multiple of it from a point moves toward the
// light.
const Vector3 kLight = glm::normalize(Vector3(0.4f, -1.0f, 0.7f));
constexpr int kResolution = 1024;

// The up vector is fixed, so forward must not be zero or straight up or down, or lookAtLH has no
// sideways axis to build.
Matrix4 ViewFrom(const Vector3& eye, const Vector3& forward) {
    return glm::lookAtLH(eye, eye + glm::normalize(forward), Vector3(0, 1, 0));
}

Vector3 MapCoord(const ShadowFrustum& sf, const Vector3& world) {
    const Vector4 p = sf.textureMatrix * Vector4(world, 1.0f);
    return Vector3(p) / p.w;
}

TEST(ShadowFrustumTest, CoversTheViewOutToTheShadowDistance) {
    const float fov = glm::radians(60.0f), aspect = 16.0f / 9.0f, near = 0.3f, distance = 50.0f;
    const Matrix4 view = ViewFrom({10, 5, -20}, {1, -0.3f, 2});
    const ShadowFrustum sf = ShadowFrustum::Fit(view, fov, aspect, near, distance, kLight, kResolution);
    const Matrix4 toWorld = glm::inverse(view);
    const float t = std::tan(fov / 2);
    for (float z : {near, distance})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                // At depth z the view reaches z * tan(fov / 2) above its axis and aspect times
                // that to the side: about 28.9 by 51.3 at depth 50.
                const Vector3 corner = Vector3(toWorld * Vector4(sx * z * t * aspect, sy * z * t, z, 1.0f));
                const Vector3 c = MapCoord(sf, corner);
                for (int axis = 0; axis < 3; ++axis) {
                    EXPECT_GE(c[axis], 0.0f) << "corner at depth " << z;
                    EXPECT_LE(c[axis], 1.0f) << "corner at depth " << z;
                }
            }
    // A caster 100 m up toward the light from the view still lands in the map's depth range.
    const Vector3 centre = Vector3(toWorld * Vector4(0, 0, distance / 2, 1));
    EXPECT_GE(MapCoord(sf, centre - kLight * 100.0f).z, 0.0f);
}

TEST(ShadowFrustumTest, KeepsItsSizeAsTheCameraTurns) {
    const float a =
        ShadowFrustum::Fit(ViewFrom({0, 5, 0}, {0, 0, 1}), 1.0f, 1.5f, 0.3f, 50.0f, kLight, 512).radius;
    const float b =
        ShadowFrustum::Fit(ViewFrom({0, 5, 0}, {1, -0.5f, 0.2f}), 1.0f, 1.5f, 0.3f, 50.0f, kLight, 512)
            .radius;
    EXPECT_FLOAT_EQ(a, b);
}

TEST(ShadowFrustumTest, MovesInWholeTexelsSoShadowsDoNotCrawl) {
    // As the camera drifts, a fixed world point must sit at the same place within its texel.
    const Vector3 point(3.0f, 0.0f, 12.0f);
    float firstFraction[2] = {0, 0};
    for (int step = 0; step < 20; ++step) {
        const Vector3 eye(0.037f * step, 5.0f, 0.051f * step);
        const ShadowFrustum sf =
            ShadowFrustum::Fit(ViewFrom(eye, {0.1f, -0.2f, 1}), 1.0f, 1.5f, 0.3f, 40.0f, kLight, kResolution);
        const Vector3 c = MapCoord(sf, point) * static_cast<float>(kResolution);
        for (int axis = 0; axis < 2; ++axis) {
            const float fraction = c[axis] - std::floor(c[axis]);
            // Fractions wrap at 1, so the difference is shifted by 1.5 and reduced modulo 1, which
            // turns a match into 0.5. Fractions of 0.995 and 0.005 differ by 0.99, giving 2.49 and
            // then 0.49, which still passes.
            if (step == 0)
                firstFraction[axis] = fraction;
            else
                EXPECT_NEAR(std::fmod(fraction - firstFraction[axis] + 1.5f, 1.0f), 0.5f, 0.02f)
                    << "step " << step << " axis " << axis;
        }
    }
}

TEST(FrustumTest, KeepsWhatIsInViewAndDropsWhatIsBehindOrBeyond) {
    const Matrix4 vp = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.5f, 100.0f) *
                       glm::lookAtLH(Vector3(0), Vector3(0, 0, 1), Vector3(0, 1, 0));
    const Frustum f(vp);
    EXPECT_TRUE(f.IntersectsBox({-1, -1, 9}, {1, 1, 11}));
    EXPECT_FALSE(f.IntersectsBox({-1, -1, -11}, {1, 1, -9}));       // behind
    EXPECT_FALSE(f.IntersectsBox({-1, -1, 150}, {1, 1, 160}));      // beyond the far plane
    EXPECT_FALSE(f.IntersectsBox({30, -1, 9}, {32, 1, 11}));        // off to the side
    // No corner of this box is in view, so a test of corners alone would drop it.
    EXPECT_TRUE(f.IntersectsBox({-500, -1, -500}, {500, 0, 500}));  // the ground around us
    // At z = 10 the side plane is at x = 5.77. A centre at 6.5 lies about 0.63 outside it, less
    // than the radius; one at 9 lies about 2.79 outside.
    EXPECT_TRUE(f.IntersectsSphere({6.5f, 0, 10}, 1.0f));           // straddles the side plane
    EXPECT_FALSE(f.IntersectsSphere({9, 0, 10}, 1.0f));
}
}  // namespace
