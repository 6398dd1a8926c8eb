/*
 * Renders a crane scene to an image and checks by colour that its thin parts are visible. The
 * fixture makes an offscreen backend with a fixed time step, and the test builds ground, light and
 * crane, then drives the crane through input events until it has lifted a unit of logs. A camera
 * is added last, `Shoot` turns the scene into a picture, and `AnyNear` projects world points into
 * it to look for the expected colours. The picture size is shared by the backend and the
 * projection, and both must agree for a point to land on its pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <glm/gtc/quaternion.hpp>

#include "content/models/CraneRig.h"
#include "content/templates/Templates.h"
#include "core/events/InputEvents.h"
#include "location/CargoObject.h"
#include "location/CraneController.h"
#include "location/HookController.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderSettings.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "support/TestRuntime.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Rgb {
    int r, g, b;
};

// The crane drawn by the GL renderer on the offscreen driver, on a patch of ground with a unit
// of logs on its hook and one on the ground. Set HAULROAD_KEEP_SHOTS to a folder to keep the
// picture ("crane.png") for a look.
class CraneRigRenderTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Physics::ResetForTests();
        RenderSettings::ResetForTests();
        RenderSettings::Current().SetTargetFrameRate(0);
        DesktopOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.openAudio = false;
        // A fixed step makes simulated time depend on the number of frames and not on the
        // machine's speed, so the timed crane moves below are repeatable.
        options.fixedFrameDelta = 1.0 / 60.0;
        std::string error;
        backend_ = DesktopBackend::Create(options, &error);
        // Skipping in `SetUp` keeps the test body from running, but `TearDown` still runs;
        // `backend_` is then null, and resetting it does nothing.
        if (!backend_) GTEST_SKIP() << "no GL context can be made here: " << error;
    }
    void TearDown() override {
        InputEvents::ResetForTests();
        RuntimeTest::TearDown();
        backend_.reset();
        RenderSettings::ResetForTests();
    }
    PngFile::Image Shoot() {
        // A few frames pass first, so that a camera or object created just before the call is in
        // the picture.
        Step(3);
        TempDir dir;
        const std::string path = dir.file("crane.png");
        EXPECT_TRUE(backend_->SaveScreenshot(path));
        if (const char* keep = std::getenv("HAULROAD_KEEP_SHOTS"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / "crane.png",
                                       std::filesystem::copy_options::overwrite_existing);
        PngFile::Image image;
        // The read below relies on this wait: the file must be finished before it is opened.
        backend_->WaitForScreenshots();
        EXPECT_TRUE(PngFile::Read(path, &image));
        return image;
    }

    // Whether any pixel within `radius` of the point's image holds a colour `test` accepts: thin
    // parts (chords, the rope) cover only a few pixels.
    template <class Test>
    static bool AnyNear(const PngFile::Image& image, const Vector3& world, int radius, Test test) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(world, kWidth, kHeight);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                // The clamp keeps the lookup inside the image. A point that projects outside it is
                // judged by the pixels along the border.
                const int x = std::clamp(static_cast<int>(p.x) + dx, 0, image.width - 1);
                const int y = std::clamp(static_cast<int>(p.y) + dy, 0, image.height - 1);
                const uint8_t* px = image.At(x, y);
                if (test(Rgb{px[0], px[1], px[2]})) return true;
            }
        return false;
    }
    // Compares channels with blue instead of fixed levels, so shaded yellow passes too: (200, 160,
    // 60) is accepted, while the ground's own (112, 128, 96) is not, as 112 is below 96 + 80.
    static bool Yellow(const Rgb& c) { return c.r > c.b + 80 && c.g > c.b + 40; }

    std::unique_ptr<DesktopBackend> backend_;
};

TEST_F(CraneRigRenderTest, TheCraneStandsWithItsJibTrolleyRopeAndHookDrawn) {
    GameObject::Create("App")->AddComponent<InputEvents>();
    VehicleTemplates::RegisterCargo();
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(ProceduralMeshes::Plane(120.0f, 120.0f, 12, 12),
                                       Material::Create(Material::Rgb(112, 128, 96)));
    GameObject* floor = GameObject::Create("Floor", ground);
    // The box is 1 high, so a centre at -0.5 puts its top at height 0, level with the drawn plane.
    // The plane has just a renderer; this box gives the cargo something to rest on.
    floor->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<BoxCollider>()->SetSize({120.0f, 1.0f, 120.0f});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50.0f, 150.0f, 0.0f});
    sun->AddComponent<Light>()->SetShadowStrength(0.6f);

    GameObject* root = CraneRig::Build(nullptr);
    root->transform().SetEulerAngles({0.0f, -20.0f, 0.0f});
    auto* crane = root->GetComponent<CraneController>();
    StepSeconds(0.5);
    // One unit caught and lifted a little, one left on the ground beside it.
    const Vector3 under = crane->_hook->transform()->position();
    // Placed straight below the hook, so lowering alone reaches it. The second unit lies about 2.2
    // away on the ground, clear of the hook's path.
    Resources::Instantiate(CargoObject::TemplatePath("Logs"), {under.x, 0.25f, under.z})->SetName("Logs");
    Resources::Instantiate(CargoObject::TemplatePath("Logs"), {under.x - 2.0f, 0.25f, under.z + 1.0f})
        ->SetName("Logs");
    StepSeconds(0.5);
    InputEvents::current->CraneLift(-1);
    // `cargo` is set here before any catch has been sent, so it stands for a unit within reach,
    // not one already held. Without it the catch below would have nothing to take.
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(crane->_hookController->cargo); }, 600));
    InputEvents::current->CraneLift(0);
    InputEvents::current->CraneCatch(true);
    InputEvents::current->CraneLift(1);
    StepSeconds(0.8);
    InputEvents::current->CraneLift(0);
    StepSeconds(3.0);

    GameObject* eye = GameObject::Create("Main Camera");
    const Vector3 from(24.0f, 8.0f, -8.0f), at(-1.0f, 6.5f, 5.0f);
    eye->transform().SetPosition(from);
    // The left-handed look-at turns +Z towards the target and expects a direction of unit length,
    // hence the `normalize`.
    eye->transform().SetRotation(glm::quatLookAtLH(glm::normalize(at - from), math::Up));
    eye->AddComponent<Camera>()->SetFieldOfView(60.0f);
    const PngFile::Image image = Shoot();
    // Ends the test if the picture could not be read: an empty image would give the clamps in
    // `AnyNear` an upper bound below the lower one.
    ASSERT_EQ(image.width, kWidth);

    // The jib's chords and the mast are crane yellow; the sky above the jib is not.
    const Transform* jib = crane->_rotator->transform();
    for (float z : {4.0f, 12.0f})
        EXPECT_TRUE(AnyNear(image, jib->TransformPoint({0.0f, 1.4f, z}), 2, Yellow)) << z;
    EXPECT_TRUE(AnyNear(image, root->transform().TransformPoint({-0.85f, 6.0f, -0.85f}), 2, Yellow));
    // The counter-check: a point well above the jib must fail the same colour test, or the passes
    // above would prove little.
    EXPECT_FALSE(AnyNear(image, jib->TransformPoint({0.0f, 8.0f, 8.0f}), 2, Yellow));
    // The rope is drawn halfway between the trolley and the block, far darker than the sky.
    const Vector3 top = crane->_truck->transform()->TransformPoint({0.0f, -0.2f, 0.0f});
    const Vector3 bottom =
        crane->_hook->transform()->TransformPoint({0.0f, CraneRig::kHookBlockHeight, 0.0f});
    // A channel sum below 300 means an average under 100 of 255.
    EXPECT_TRUE(AnyNear(image, (top + bottom) * 0.5f, 2, [](const Rgb& c) { return c.r + c.g + c.b < 300; }));
}

}  // namespace
