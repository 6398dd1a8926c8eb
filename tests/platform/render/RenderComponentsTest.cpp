/*
 * Checks the bookkeeping behind rendering without drawing anything: which camera and light count
 * as the main one, which renderers are listed, how materials map to submeshes, and how the
 * settings limit their values. Cameras, lights and renderers are reached through static lookups,
 * so the tests change depth, intensity, enabled or active state on objects and then ask the lookup
 * again. Destruction is followed by a Step() before the result is read.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderSettings.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "support/TestRuntime.h"

namespace {
// Headless: the components are plain data and keep their registries without any GL.
class RenderComponentsTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The settings are reached through one static Current(), so a value set by one test, such
        // as the frame cap of 30, would otherwise carry over into the next.
        RenderSettings::ResetForTests();
    }
};

TEST_F(RenderComponentsTest, MainCameraIsTheEnabledOneWithTheHighestDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* a = GameObject::Create("A")->AddComponent<Camera>();
    auto* bObject = GameObject::Create("B");
    auto* b = bObject->AddComponent<Camera>();
    auto* c = GameObject::Create("C")->AddComponent<Camera>();
    // Only b gets a depth; a and c keep the same default, which sets up the tie checked once b is
    // inactive.
    b->SetDepth(2.0f);
    EXPECT_EQ(Camera::main(), b);
    bObject->SetActive(false);
    EXPECT_EQ(Camera::main(), a) << "equal depth: the earliest enabled";
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), c);
    // b kept its depth of 2 while inactive, so it takes over from c again without being set up
    // anew.
    bObject->SetActive(true);
    EXPECT_EQ(Camera::main(), b);
    GameObject::Destroy(bObject);
    Step();
    EXPECT_EQ(Camera::main(), c);
}

TEST_F(RenderComponentsTest, CameraProjectsWhatItLooksAtToTheMiddle) {
    auto* object = GameObject::Create("Cam");
    object->transform().SetPosition(Vector3(5, 2, 0));
    object->transform().SetEulerAngles(Vector3(0, 90, 0));  // looking along +x
    auto* cam = object->AddComponent<Camera>();
    // The target lies 10 units ahead of the camera at x = 5, so it lands at the centre of 800x600,
    // (400, 300), and z returns the distance ahead, 10.
    const Vector3 ahead = cam->WorldToScreenPoint(Vector3(15, 2, 0), 800, 600);
    EXPECT_NEAR(ahead.x, 400, 1e-3);
    EXPECT_NEAR(ahead.y, 300, 1e-3);
    EXPECT_NEAR(ahead.z, 10, 1e-4);
    // Turned right by 90 degrees, world -z is on the camera's right, +y up on screen.
    const Vector3 right = cam->WorldToScreenPoint(Vector3(15, 2, -1), 800, 600);
    EXPECT_GT(right.x, 400);
    const Vector3 up = cam->WorldToScreenPoint(Vector3(15, 3, 0), 800, 600);
    // Screen y grows downwards, so a higher world point gets a smaller y.
    EXPECT_LT(up.y, 300);
    EXPECT_LT(cam->WorldToScreenPoint(Vector3(0, 2, 0), 800, 600).z, 0.0f) << "behind";
}

TEST_F(RenderComponentsTest, MainLightIsTheBrightestEnabled) {
    auto* dim = GameObject::Create("Dim")->AddComponent<Light>();
    // Below the default intensity that the sun keeps, so the sun wins although it was added later.
    dim->SetIntensity(0.3f);
    auto* sunObject = GameObject::Create("Sun");
    sunObject->transform().SetEulerAngles(Vector3(90, 0, 0));  // pitched straight down
    auto* sun = sunObject->AddComponent<Light>();
    EXPECT_EQ(Light::main(), sun);
    EXPECT_NEAR(sun->direction().y, -1.0f, 1e-5f);
    sun->SetEnabled(false);
    EXPECT_EQ(Light::main(), dim);
}

TEST_F(RenderComponentsTest, RenderersListOnlyWhileEnabledOnActiveObjects) {
    auto* parent = GameObject::Create("Truck");
    auto* child = GameObject::Create("Body", parent);
    auto* r = child->AddComponent<MeshRenderer>(ProceduralMeshes::Box(), Material::Create(Vector4(1)));
    // Counts entries rather than testing for presence, so a renderer registered twice after being
    // re-enabled would give 2 and fail.
    auto listed = [&] { return std::count(MeshRenderer::active().begin(), MeshRenderer::active().end(), r); };
    EXPECT_EQ(listed(), 1);
    parent->SetActive(false);
    EXPECT_EQ(listed(), 0);
    parent->SetActive(true);
    r->SetEnabled(false);
    EXPECT_EQ(listed(), 0);
    r->SetEnabled(true);
    EXPECT_EQ(listed(), 1);
    // Destroying the parent must also unlist the renderer on its child.
    GameObject::Destroy(parent);
    Step();
    EXPECT_EQ(listed(), 0);
}

TEST_F(RenderComponentsTest, MaterialsSwapFromRegisteredAssetsAndStaticChangesAreNoticed) {
    for (int i = 1; i <= 2; ++i)
        Resources::RegisterAsset<Material>("App/Materials/Traffic/traffic_color_0" + std::to_string(i),
                                           Material::Create(Vector4(0.1f * i, 0, 0, 1)));
    const auto body = Material::Create(Vector4(1));
    const auto glass = Material::Create(Vector4(0, 0, 1, 1));
    auto* r = GameObject::Create("Car")->AddComponent<MeshRenderer>();
    r->SetMesh(ProceduralMeshes::Box());
    r->SetSharedMaterials({body, glass});
    // A paint job: the first material is replaced, the others stay.
    auto list = r->sharedMaterials();
    list[0] = Resources::Load<Material>("App/Materials/Traffic/traffic_color_02");
    // The list is a local copy, so the new material reaches the renderer only through this call.
    r->SetSharedMaterials(list);
    ASSERT_NE(r->sharedMaterial(), nullptr);
    EXPECT_FLOAT_EQ(r->sharedMaterial()->color().r, 0.2f);
    EXPECT_EQ(r->sharedMaterials()[1], glass);
    EXPECT_EQ(r->MaterialFor(0), r->sharedMaterial());
    EXPECT_EQ(r->MaterialFor(5), glass) << "submeshes beyond the list take the last material";

    r->SetStatic(true);
    // Read after SetStatic, so a rise caused by that call cannot pass for one caused by the
    // material change.
    const uint64_t before = MeshRenderer::staticVersion();
    r->SetSharedMaterial(body);
    EXPECT_GT(MeshRenderer::staticVersion(), before);
}

TEST_F(RenderComponentsTest, QualityLevelsSetTheirPresets) {
    struct Row {
        int level;
        float scale;
        int msaa;
        bool shadows;
        int resolution;
        float distance;
    };
    auto& s = RenderSettings::Current();
    s.SetTargetFrameRate(30);
    // Levels 7 and -1 lie outside 0 to 2 and must give the same presets as levels 2 and 0.
    for (const Row& row : {Row{0, 0.5f, 1, false, 256, 0.0f}, Row{1, 0.75f, 1, true, 512, 50.0f},
                           Row{2, 1.0f, 4, true, 1024, 80.0f}, Row{7, 1.0f, 4, true, 1024, 80.0f},
                           Row{-1, 0.5f, 1, false, 256, 0.0f}}) {
        s.SetQualityLevel(row.level);
        EXPECT_EQ(s.qualityLevel(), std::clamp(row.level, 0, 2));
        EXPECT_FLOAT_EQ(s.renderScale(), row.scale) << row.level;
        EXPECT_EQ(s.msaaSampleCount(), row.msaa) << row.level;
        EXPECT_EQ(s.mainLightCastShadows(), row.shadows) << row.level;
        EXPECT_EQ(s.mainLightShadowmapResolution(), row.resolution) << row.level;
        EXPECT_FLOAT_EQ(s.shadowDistance(), row.distance) << row.level;
        EXPECT_EQ(s.targetFrameRate(), 30) << "the frame cap is not part of a level";
    }
}

TEST_F(RenderComponentsTest, SettingsKeepTheirValuesInRange) {
    auto& s = RenderSettings::Current();
    // Counts round up to the next power of two within 1 to 8: 3 becomes 4, 16 is held at 8, and
    // zero or negative requests become 1.
    const std::pair<int, int> samples[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {8, 8}, {16, 8}, {-3, 1}};
    for (auto [asked, got] : samples) {
        s.SetMsaaSampleCount(asked);
        EXPECT_EQ(s.msaaSampleCount(), got) << asked;
    }
    s.SetRenderScale(0.0f);
    EXPECT_FLOAT_EQ(s.renderScale(), 0.1f);
    s.SetRenderScale(5.0f);
    EXPECT_FLOAT_EQ(s.renderScale(), 2.0f);
    s.SetMainLightShadowmapResolution(0);
    EXPECT_EQ(s.mainLightShadowmapResolution(), 64);
    // The reference s is still read after the reset, so the reset has to change the existing
    // object in place. The values expected back, 0.75 and 512, equal those of quality level 1.
    RenderSettings::ResetForTests();
    EXPECT_FLOAT_EQ(s.renderScale(), 0.75f);
    EXPECT_EQ(s.mainLightShadowmapResolution(), 512);
}
}  // namespace
