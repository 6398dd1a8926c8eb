/*
 * Renders the opened garage into a PNG, reads it back and compares colour channels at a few
 * points. The player's records are written first, then the scene is opened, then the picture is
 * taken and sampled. Sample points come either from a world position projected by the main camera
 * or from a control's screen rectangle. Checks compare channels with a margin instead of exact
 * colours, so lighting and shading may vary somewhat.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "garage/GarageSceneFixture.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Channels are ints so that failure messages print numbers; a uint8_t would be streamed as a
// character.
struct Rgb {
    int r, g, b;
};

// The garage drawn by the GL renderer on the offscreen driver. Set HAULROAD_KEEP_SHOTS to a
// folder to keep the picture ("garage.png") for a look.
class GarageRenderTest : public GarageSceneTest {
protected:
    void SetUp() override {
        GarageSceneTest::SetUp();
        RenderSettings::ResetForTests();
        RenderSettings::Current().SetTargetFrameRate(0);
        DesktopOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.openAudio = false;
        options.fixedFrameDelta = 1.0 / 60.0;
        std::string error;
        backend_ = DesktopBackend::Create(options, &error);
        // Skipping here keeps the test body from running, but TearDown still runs, with backend_
        // empty.
        if (!backend_) GTEST_SKIP() << "no GL context can be made here: " << error;
    }
    // The scene goes first, while the backend still exists, and the render settings are reset
    // last.
    void TearDown() override {
        GarageSceneTest::TearDown();
        backend_.reset();
        RenderSettings::ResetForTests();
    }
    PngFile::Image Shoot() {
        Step(3);
        TempDir dir;
        const std::string path = dir.file("garage.png");
        EXPECT_TRUE(backend_->SaveScreenshot(path));
        if (const char* keep = std::getenv("HAULROAD_KEEP_SHOTS"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / "garage.png",
                                       std::filesystem::copy_options::overwrite_existing);
        PngFile::Image image;
        backend_->WaitForScreenshots();
        EXPECT_TRUE(PngFile::Read(path, &image));
        return image;
    }
    static Rgb At(const PngFile::Image& image, int x, int y) {
        // Points off the picture read the nearest edge pixel: in a 1280x720 image, (-5, 720) reads
        // (0, 719).
        const uint8_t* p = image.At(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
        return {p[0], p[1], p[2]};
    }
    static Rgb AtWorld(const PngFile::Image& image, const Vector3& world) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(world, kWidth, kHeight);
        // A point behind the camera has no meaningful pixel, so depth must be positive.
        EXPECT_GT(p.z, 0.0f);
        return At(image, static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // A point of a control clear of its caption (an eighth of its height above its bottom edge),
    // in image pixels (rows from the top).
    static Rgb AtControl(const PngFile::Image& image, const std::string& name) {
        GameObject* o = UiFind::Control(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {0, 0, 0};
        const UiRect r = o->GetComponent<RectTransform>()->screenRect();
        // Screen y counts up from the bottom, image rows down from the top. A control at y 20 with
        // height 80 is sampled at y 30, which is row 720 - 1 - 30 = 689.
        const Vector2 p(r.center().x, r.y + r.height / 8.0f);
        return At(image, static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
    }

    std::unique_ptr<DesktopBackend> backend_;
};

TEST_F(GarageRenderTest, TheTruckItsTrailerTheBarAndTheUpgradeTabAreDrawn) {
    VehicleData mimas("mimas");
    mimas.SetIsPurchased(true);
    mimas.SetTrailer("trailer_timber_hitch_single");
    // Choosing a trailer and owning it are separate records, so both are written before the garage
    // opens.
    store().SetInt("gm_vehicle_mimas_trailer_timber_hitch_single", 1);
    OpenGarage();
    const PngFile::Image image = Shoot();
    ASSERT_EQ(image.width, kWidth);

    const Rgb cab = AtWorld(image, Vector3(1.1f, 1.45f, 2.0f));  // the side of mimas's orange cab
    EXPECT_GT(cab.r, cab.b + 60) << cab.r << "," << cab.g << "," << cab.b;
    const Rgb selected = AtControl(image, "mimas");  // the orange item of the shown truck
    EXPECT_GT(selected.r, selected.b + 100);
    const Rgb other = AtControl(image, "tethys");  // gray
    EXPECT_NEAR(other.r, other.b, 30);
    const Rgb play = AtControl(image, "playButton");
    EXPECT_GT(play.g, play.r + 40);
    EXPECT_TRUE(Shown("UpgradeVehicle:Power"));
}

}  // namespace
