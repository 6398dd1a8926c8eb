#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/desktop/DesktopBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/runtime/GameObject.h"
#include "support/TestRuntime.h"

namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Travels down, toward +x and toward the camera, so the box's shadow falls in front of it.
const Vector3 kLightDirection = glm::normalize(Vector3(1.0f, -1.0f, -1.2f));

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

// A red 2 m box standing on a grey 40 m ground, a camera in front and above, one sun.
class SceneRenderTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RenderSettings::ResetForTests();
        RenderSettings::Current().SetTargetFrameRate(0);
        DesktopOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.openAudio = false;
        std::string error;
        backend_ = DesktopBackend::Create(options, &error);
        if (!backend_) GTEST_SKIP() << "no GL context can be made here: " << error;

        auto* ground = GameObject::Create("Ground");
        groundRenderer_ = ground->AddComponent<MeshRenderer>(ProceduralMeshes::Plane(40.0f, 40.0f, 4, 4),
                                                             Material::Create(Material::Rgb(150, 150, 150)));
        groundRenderer_->SetStatic(true);
        groundRenderer_->SetCastShadows(false);

        box_ = GameObject::Create("Box");
        box_->transform().SetPosition(Vector3(0.0f, 1.0f, 0.0f));
        box_->AddComponent<MeshRenderer>(ProceduralMeshes::Box(Vector3(2.0f)),
                                         Material::Create(Material::Rgb(220, 30, 30)));

        auto* cameraObject = GameObject::Create("Camera");
        cameraObject->transform().SetPosition(Vector3(0.0f, 6.0f, -10.0f));
        cameraObject->transform().SetRotation(glm::quatLookAtLH(
            glm::normalize(Vector3(0.0f, 1.0f, 0.0f) - Vector3(0.0f, 6.0f, -10.0f)), math::Up));
        camera_ = cameraObject->AddComponent<Camera>();
        camera_->SetFieldOfView(50.0f);

        auto* sun = GameObject::Create("Sun");
        sun->transform().SetRotation(glm::quatLookAtLH(kLightDirection, math::Up));
        sun->AddComponent<Light>();
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        backend_.reset();
        RenderSettings::ResetForTests();
    }

    PngFile::Image Shoot() {
        Step(2);
        TempDir dir;
        const std::string path = dir.file("shot.png");
        EXPECT_TRUE(backend_->SaveScreenshot(path));
        PngFile::Image image;
        backend_->WaitForScreenshots();
        EXPECT_TRUE(PngFile::Read(path, &image));
        return image;
    }
    Rgb PixelAt(const PngFile::Image& image, const Vector3& world) const {
        const Vector3 p = camera_->WorldToScreenPoint(world, kWidth, kHeight);
        EXPECT_GT(p.z, 0.0f);
        const int x = std::clamp(static_cast<int>(p.x), 0, image.width - 1);
        const int y = std::clamp(static_cast<int>(p.y), 0, image.height - 1);
        const uint8_t* px = image.At(x, y);
        return {px[0], px[1], px[2]};
    }
    // The checks every variant of the settings must pass.
    void ExpectScene(const PngFile::Image& image) {
        ASSERT_EQ(image.width, kWidth);
        ASSERT_EQ(image.height, kHeight);
        const Rgb top = PixelAt(image, Vector3(0.0f, 2.0f, 0.0f));
        EXPECT_GT(top.r, top.g + 80) << "the box's lit top is red";
        EXPECT_GT(top.r, top.b + 80);
        const Rgb lit = PixelAt(image, Vector3(-5.0f, 0.0f, -4.0f));
        EXPECT_NEAR(lit.r, lit.g, 12) << "the ground is grey";
        EXPECT_GT(lit.sum(), 300);
        const Vector3 sky = RenderSettings::Current().skyColor() * 255.0f;
        const Rgb up = PixelAt(image, Vector3(0.0f, 60.0f, 80.0f));
        EXPECT_NEAR(up.b, sky.b, 6) << "sky above the horizon";
        EXPECT_NEAR(up.r, sky.r, 6);
    }

    std::unique_ptr<DesktopBackend> backend_;
    MeshRenderer* groundRenderer_ = nullptr;
    GameObject* box_ = nullptr;
    Camera* camera_ = nullptr;
};

// On the ground between the box and where its top's shadow lands, clear of the box itself.
const Vector3 kInShadow(1.5f, 0.0f, -1.8f);
const Vector3 kLitGround(-5.0f, 0.0f, -4.0f);

TEST_F(SceneRenderTest, LitBoxOnGroundWithShadow) {
    const PngFile::Image image = Shoot();
    ExpectScene(image);
    const Rgb shadow = PixelAt(image, kInShadow);
    const Rgb lit = PixelAt(image, kLitGround);
    EXPECT_LT(shadow.sum() + 90, lit.sum()) << "the box's shadow darkens the ground";
    EXPECT_TRUE(backend_->sceneRenderer().stats().shadows);
}

// What moves is drawn after the land and the sky; the depth test still hides it behind them.
TEST_F(SceneRenderTest, AMovingObjectBehindAStaticWallIsHidden) {
    auto* wall = GameObject::Create("Wall");
    wall->transform().SetPosition(Vector3(0.0f, 3.0f, -4.0f));  // between the camera and the box
    auto* renderer = wall->AddComponent<MeshRenderer>(ProceduralMeshes::Box(Vector3(6.0f, 6.0f, 0.5f)),
                                                      Material::Create(Material::Rgb(40, 60, 220)));
    renderer->SetStatic(true);
    const Rgb seen = PixelAt(Shoot(), Vector3(0.0f, 2.0f, 0.0f));  // the box's top, behind the wall
    EXPECT_GT(seen.b, seen.r + 60) << "the wall, not the box behind it";
}

// The shadow pass draws only the faces turned towards the light: a roof of a single face, its
// front up to the sun, still shades the ground under it.
TEST_F(SceneRenderTest, ASingleFaceTurnedToTheSunCastsItsShadow) {
    box_->SetActive(false);
    auto* roof = GameObject::Create("Roof");
    roof->transform().SetPosition(Vector3(0.0f, 1.5f, 0.0f));  // its shadow falls round kInShadow
    roof->AddComponent<MeshRenderer>(ProceduralMeshes::Plane(3.0f, 3.0f, 1, 1),
                                     Material::Create(Material::Rgb(60, 60, 200)));
    const PngFile::Image image = Shoot();
    const Rgb shadow = PixelAt(image, kInShadow);
    const Rgb lit = PixelAt(image, kLitGround);
    EXPECT_LT(shadow.sum() + 90, lit.sum()) << "the roof's shadow darkens the ground";
    const Rgb top = PixelAt(image, Vector3(0.0f, 1.5f, 0.0f));
    EXPECT_GT(top.b, top.r + 60) << "the roof is seen from above";
}

// A frame without a camera (the map, a loading screen) lets the last 3D scene's buffers go, and
// the next camera gets them back: the same picture, shadow and all.
TEST_F(SceneRenderTest, WithoutACameraTheScenesBuffersGoAndComeBackWithTheNext) {
    RenderSettings::Current().SetQualityLevel(2);  // multisampled targets and the largest shadow map
    ExpectScene(Shoot());
    EXPECT_TRUE(backend_->sceneRenderer().holdsSceneBuffers());
    EXPECT_FALSE(backend_->sceneRenderer().stats().staticRebuilt) << "the land is merged once, not every frame";
    camera_->gameObject()->SetActive(false);
    Step(2);
    EXPECT_FALSE(backend_->sceneRenderer().holdsSceneBuffers());
    camera_->gameObject()->SetActive(true);
    const PngFile::Image image = Shoot();
    ExpectScene(image);
    EXPECT_LT(PixelAt(image, kInShadow).sum() + 90, PixelAt(image, kLitGround).sum()) << "the shadow is back";
    EXPECT_TRUE(backend_->sceneRenderer().holdsSceneBuffers());
}

TEST_F(SceneRenderTest, ShadowsOffLeaveTheGroundLit) {
    RenderSettings::Current().SetMainLightCastShadows(false);
    const PngFile::Image image = Shoot();
    ExpectScene(image);
    const Rgb shadow = PixelAt(image, kInShadow);
    const Rgb lit = PixelAt(image, kLitGround);
    EXPECT_NEAR(shadow.sum(), lit.sum(), 24);
    EXPECT_FALSE(backend_->sceneRenderer().stats().shadowSampling) << "no shadow-map lookup";
}

// With shadows off the scene pass leaves the shadow map out, and the picture is the one a
// shadow map that darkens nothing (strength 0) gives.
TEST_F(SceneRenderTest, ShadowsOffDrawWhatAShadowOfStrengthZeroDraws) {
    Light::main()->SetShadowStrength(0.0f);
    const PngFile::Image sampled = Shoot();
    EXPECT_TRUE(backend_->sceneRenderer().stats().shadowSampling);
    RenderSettings::Current().SetMainLightCastShadows(false);
    const PngFile::Image skipped = Shoot();
    EXPECT_FALSE(backend_->sceneRenderer().stats().shadowSampling);
    ExpectScene(skipped);
    ASSERT_EQ(sampled.rgba.size(), skipped.rgba.size());
    int worst = 0;
    for (size_t i = 0; i < sampled.rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(sampled.rgba[i]) - int(skipped.rgba[i])));
    EXPECT_LE(worst, 2);
}

TEST_F(SceneRenderTest, MaterialSwapsShowOnTheNextFrame) {
    Shoot();
    // A paint job on a moving object, and a new look for the batched static ground.
    box_->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(Material::Rgb(30, 30, 220)));
    groundRenderer_->SetSharedMaterial(Material::Create(Material::Rgb(40, 160, 40)));
    PngFile::Image image = Shoot();
    const Rgb top = PixelAt(image, Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_GT(top.b, top.r + 80) << "the box is blue now";
    Rgb ground = PixelAt(image, kLitGround);
    EXPECT_GT(ground.g, ground.r + 60) << "the ground is green now";
    // Editing a shared material in place also reaches the batched ground.
    groundRenderer_->sharedMaterial()->SetColor(Material::Rgb(160, 40, 40));
    image = Shoot();
    ground = PixelAt(image, kLitGround);
    EXPECT_GT(ground.r, ground.g + 60) << "and red after the edit";
}

TEST_F(SceneRenderTest, EachSubmeshTakesItsOwnMaterial) {
    // A box whose first three faces (x, then y, then z, each +/-) are one submesh and the rest another.
    auto mesh = ProceduralMeshes::Box(Vector3(2.0f));
    const auto half = static_cast<uint32_t>(mesh->indices.size() / 2);
    mesh->SetSubmeshes({{0, half}, {half, half}});
    auto* r = box_->GetComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterials(
        {Material::Create(Material::Rgb(220, 30, 30)), Material::Create(Material::Rgb(30, 30, 220))});
    const PngFile::Image image = Shoot();
    const Rgb top = PixelAt(image, Vector3(0.0f, 2.0f, 0.0f));  // +y face: in the first half
    EXPECT_GT(top.r, top.b + 80);
    const Rgb front = PixelAt(image, Vector3(0.0f, 1.0f, -1.0f));  // -z face: in the second half
    EXPECT_GT(front.b, front.r + 20);
}

TEST_F(SceneRenderTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    box_->GetComponent<MeshRenderer>()->SetEnabled(false);
    groundRenderer_->gameObject()->SetActive(false);
    const PngFile::Image image = Shoot();
    const Vector3 sky = RenderSettings::Current().skyColor() * 255.0f;
    for (const Vector3& p : {Vector3(0.0f, 2.0f, 0.0f), kLitGround}) {
        const Rgb c = PixelAt(image, p);
        EXPECT_NEAR(c.b, sky.b, 4);
        EXPECT_NEAR(c.r, sky.r, 4);
    }
}

TEST_F(SceneRenderTest, OnlyWhatTheViewOrTheShadowsNeedIsDrawn) {
    Shoot();
    const auto before = backend_->sceneRenderer().stats();
    EXPECT_EQ(before.instances, 1) << "the box";
    EXPECT_EQ(before.shadowInstances, 1);
    auto add = [](const char* name, const Vector3& at) {
        auto* o = GameObject::Create(name);
        o->transform().SetPosition(at);
        o->AddComponent<MeshRenderer>(ProceduralMeshes::Box(), Material::Create(Vector4(1)));
    };
    add("FarAhead", Vector3(0.0f, -8.0f, 200.0f));  // in the view (under the ground), far beyond the shadows
    add("OffToTheSide", Vector3(400.0f, 1.0f, 0.0f));  // in neither
    add("Behind", Vector3(0.0f, 1.0f, -300.0f));       // in neither
    Shoot();
    const auto after = backend_->sceneRenderer().stats();
    EXPECT_EQ(after.instances, 2) << "the box and the far one";
    EXPECT_EQ(after.shadowInstances, 1) << "casters are culled to the shadow distance";
}

// The sky runs from the horizon's colour (the fog's) to a deeper blue overhead; nothing beyond the
// fog's end is drawn, nor anything beyond its own draw distance, moving or static.
TEST_F(SceneRenderTest, TheSkyDeepensOverheadAndNothingIsDrawnPastTheViewDistance) {
    RenderSettings& settings = RenderSettings::Current();
    settings.SetFog(20.0f, 120.0f);
    auto add = [](const char* name, const Vector3& at, bool isStatic, float drawDistance) {
        auto* o = GameObject::Create(name);
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>(ProceduralMeshes::Box(), Material::Create(Vector4(1)));
        r->SetStatic(isStatic);
        r->SetDrawDistance(drawDistance);
    };
    Shoot();
    const auto base = backend_->sceneRenderer().stats();
    add("PastTheFog", Vector3(0.0f, 1.0f, 160.0f), false, 0.0f);
    add("PastTheFogStatic", Vector3(30.0f, 1.0f, 160.0f), true, 0.0f);
    add("PastItsOwnReach", Vector3(3.0f, 1.0f, 40.0f), false, 30.0f);
    add("PastItsOwnReachStatic", Vector3(-6.0f, 1.0f, 40.0f), true, 30.0f);
    add("WithinItsReach", Vector3(-3.0f, 1.0f, 10.0f), false, 60.0f);
    Shoot();
    const auto after = backend_->sceneRenderer().stats();
    EXPECT_EQ(after.instances, base.instances + 1) << "only the one within its reach";
    EXPECT_EQ(after.staticChunks, base.staticChunks) << "the static ones out of reach are left out";
    EXPECT_GE(after.culledByDistance, base.culledByDistance + 4);

    // Looking up: the top of the picture is the zenith's colour, the bottom near the horizon's.
    camera_->transform()->SetRotation(glm::quatLookAtLH(glm::normalize(Vector3(0.0f, 1.0f, 0.2f)), math::Up));
    camera_->SetFieldOfView(90.0f);
    settings.SetSkyColor(Vector3(0.9f, 0.9f, 0.9f));
    settings.SetSkyZenithColor(Vector3(0.1f, 0.2f, 0.8f));
    const PngFile::Image image = Shoot();
    const uint8_t* overhead = image.At(kWidth / 2, kHeight / 2);
    EXPECT_LT(overhead[0], 80) << "deep blue straight up";
    EXPECT_GT(overhead[2], 150);
}

// With nothing on the ground, looking at a sun that is just rising: the dome's colour runs on a
// little below the horizon, where the sun's glow fades out, and under that the clear shows the
// horizon's colour without a seam. A dome cut off at the horizon would end the glow in an edge.
TEST_F(SceneRenderTest, TheSunsGlowFadesOutBelowTheHorizonIntoTheHorizonsColour) {
    groundRenderer_->gameObject()->SetActive(false);
    box_->SetActive(false);
    camera_->transform()->SetPosition(Vector3(0.0f, 50.0f, 0.0f));
    camera_->transform()->SetRotation(glm::quatLookAtLH(Vector3(0.0f, 0.0f, 1.0f), math::Up));
    Light::main()->transform()->SetRotation(
        glm::quatLookAtLH(glm::normalize(Vector3(0.0f, -0.02f, -1.0f)), math::Up));  // 1 degree up
    RenderSettings& settings = RenderSettings::Current();
    settings.SetSkyColor(Vector3(0.3f, 0.3f, 0.3f));
    settings.SetSkyZenithColor(Vector3(0.1f, 0.2f, 0.8f));
    const PngFile::Image image = Shoot();
    // Ten degrees to the side of the sun, clear of its disc, where the glow is still strong.
    auto below = [&](float degrees) {
        const float a = glm::radians(degrees), side = glm::radians(10.0f);
        const Vector3 dir(std::cos(a) * std::sin(side), -std::sin(a), std::cos(a) * std::cos(side));
        return PixelAt(image, camera_->transform()->position() + dir * 100.0f);
    };
    const Rgb glow = below(1.0f), faded = below(10.0f);
    EXPECT_GT(glow.r, faded.r + 10) << "the glow under the rising sun";
    for (const int c : {faded.r, faded.g, faded.b}) EXPECT_NEAR(c, 77, 2) << "the horizon's colour well below it";
}

// A static renderer with a draw distance is left out beyond it (its own chunk; the ground, with
// none, is drawn at any distance), and drawn again when it is near enough.
TEST_F(SceneRenderTest, StaticPiecesEndAtTheirDrawDistance) {
    auto* far = GameObject::Create("FarPost");
    far->transform().SetPosition(Vector3(0.0f, 2.0f, 70.0f));  // about 80 m from the camera, in view
    auto* r = far->AddComponent<MeshRenderer>(ProceduralMeshes::Box({3.0f, 4.0f, 3.0f}),
                                              Material::Create(Material::Rgb(220, 30, 30)));
    r->SetStatic(true);
    struct Case {
        float drawDistance;
        bool drawn;
    };
    for (const Case& c : {Case{0.0f, true}, Case{120.0f, true}, Case{50.0f, false}, Case{90.0f, true}}) {
        r->SetDrawDistance(c.drawDistance);
        const PngFile::Image image = Shoot();
        EXPECT_EQ(backend_->sceneRenderer().stats().staticChunks, c.drawn ? 2 : 1) << c.drawDistance;
        const Rgb post = PixelAt(image, Vector3(0.0f, 2.0f, 68.5f));
        EXPECT_EQ(post.r > post.b + 60, c.drawn) << "red post or blue sky at draw distance " << c.drawDistance;
    }
}

// Land wholly farther ahead than the shadow distance draws without the shadow lookup (the ground
// near the camera keeps its shadows: LitBoxOnGroundWithShadow), and still draws.
TEST_F(SceneRenderTest, LandPastTheShadowDistanceDrawsWithoutTheLookup) {
    auto* far = GameObject::Create("FarPost");
    far->transform().SetPosition(Vector3(0.0f, 2.0f, 70.0f));  // about 80 m ahead of the camera
    far->AddComponent<MeshRenderer>(ProceduralMeshes::Box({3.0f, 4.0f, 3.0f}),
                                    Material::Create(Material::Rgb(220, 30, 30)))
        ->SetStatic(true);
    struct Case {
        float shadowDistance;
        int unshadowedChunks;
    };
    for (const Case& c : {Case{50.0f, 1}, Case{120.0f, 0}}) {
        RenderSettings::Current().SetShadowDistance(c.shadowDistance);
        const PngFile::Image image = Shoot();
        const auto& stats = backend_->sceneRenderer().stats();
        EXPECT_TRUE(stats.shadows);
        EXPECT_EQ(stats.staticChunks, 2) << c.shadowDistance;
        EXPECT_EQ(stats.unshadowedChunks, c.unshadowedChunks) << c.shadowDistance;
        const Rgb post = PixelAt(image, Vector3(0.0f, 2.0f, 68.5f));
        EXPECT_GT(post.r, post.b + 60) << "the far post is drawn at shadow distance " << c.shadowDistance;
    }
}

TEST_F(SceneRenderTest, MirroredObjectsShowTheirOutside) {
    const Rgb plain = PixelAt(Shoot(), Vector3(0.0f, 2.0f, 0.0f));
    // Mirrored, a box whose winding was not turned back would show the unlit inside of its
    // bottom face where its lit top should be.
    box_->transform().SetLocalScale(Vector3(-1.0f, 1.0f, 1.0f));
    const Rgb mirrored = PixelAt(Shoot(), Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_NEAR(mirrored.r, plain.r, 6);
    EXPECT_NEAR(mirrored.g, plain.g, 6);
}

TEST_F(SceneRenderTest, EmissionShowsWithoutLight) {
    box_->GetComponent<MeshRenderer>()->SetSharedMaterial(
        Material::Create(Vector4(0, 0, 0, 1), Vector3(0.1f, 0.9f, 0.1f)));
    Light::main()->SetEnabled(false);
    const PngFile::Image image = Shoot();
    const Rgb top = PixelAt(image, Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_NEAR(top.g, 230, 6) << "a black box glowing green";
    EXPECT_NEAR(top.r, 26, 6);
    const Rgb ground = PixelAt(image, kLitGround);
    const Vector3 ambient = RenderSettings::Current().ambientColor() * 150.0f;
    EXPECT_NEAR(ground.r, ambient.r, 6) << "no light: the grey ground gets the ambient light only";
}

using Upscale = SceneRenderer::Stats::Upscale;
struct Variant {
    float scale;
    int samples;
    int expectSceneWidth;
    Upscale expectUpscale;
};

class SceneRenderVariants : public SceneRenderTest, public ::testing::WithParamInterface<Variant> {};

TEST_P(SceneRenderVariants, RendersAtEveryScaleAndSampleCount) {
    const Variant v = GetParam();
    RenderSettings::Current().SetRenderScale(v.scale);
    RenderSettings::Current().SetMsaaSampleCount(v.samples);
    const PngFile::Image image = Shoot();
    ExpectScene(image);
    const Rgb shadow = PixelAt(image, kInShadow);
    const Rgb lit = PixelAt(image, kLitGround);
    EXPECT_LT(shadow.sum() + 90, lit.sum());
    const auto& stats = backend_->sceneRenderer().stats();
    EXPECT_EQ(stats.sceneWidth, v.expectSceneWidth);
    EXPECT_EQ(stats.samples, std::min(v.samples, backend_->sceneRenderer().maxSamples()));
    EXPECT_EQ(stats.upscale, v.expectUpscale);
    if (v.expectUpscale != Upscale::Repeated) return;
    // Half scale is pixel doubling: every aligned 2x2 block of the picture is one scene pixel.
    int mixed = 0;
    for (int y = 0; y + 1 < kHeight; y += 2)
        for (int x = 0; x + 1 < kWidth; x += 2)
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
                for (int c = 0; c < 3; ++c) mixed += image.At(x, y)[c] != image.At(x + dx, y + dy)[c];
    EXPECT_EQ(mixed, 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, SceneRenderVariants,
                         ::testing::Values(Variant{1.0f, 1, kWidth, Upscale::None},
                                           Variant{0.5f, 1, kWidth / 2, Upscale::Repeated},
                                           Variant{0.75f, 1, kWidth * 3 / 4, Upscale::Filtered},
                                           Variant{1.0f, 4, kWidth, Upscale::None},
                                           Variant{0.5f, 4, kWidth / 2, Upscale::Repeated},
                                           Variant{0.25f, 1, kWidth / 4, Upscale::Repeated},
                                           Variant{1.0f, 8, kWidth, Upscale::None}));
}  // namespace
