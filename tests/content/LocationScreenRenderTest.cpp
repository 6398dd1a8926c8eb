/*
 * Drives the bay's screen through its popups and crane controls and checks the colour of one
 * button in most of the states it passes. Player data and the visit are set up before the screen
 * is opened; scripted taps then move it from state to state, and `Shoot` steps a few frames and
 * returns the picture. `AtControl` finds a control by name and reads one pixel of it. The steps
 * form a chain, so a popup left open or a tap out of order would upset those after it. The whole
 * walk runs once for each screen width.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "location/LocationScreenFixture.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "support/TutorialCargo.h"

namespace {

struct Rgb {
    int r, g, b;
};

// The bay's screen drawn by the GL renderer on the offscreen driver, at the two shapes of screen
// the game is played on. Set HAULROAD_KEEP_SHOTS to a folder to keep the pictures
// ("bay_<state>_<width>x<height>.png") for a look.
class LocationScreenRenderTest : public LocationScreenTest, public ::testing::WithParamInterface<int> {
protected:
    static constexpr int kHeight = 720;

    void SetUp() override {
        LocationScreenTest::SetUp();
        RenderSettings::ResetForTests();
        RenderSettings::Current().SetTargetFrameRate(0);
        DesktopOptions options;
        // The test parameter is the width; with the height fixed at 720, 1280 gives a 16:9 screen
        // and 1600 a 20:9 one.
        options.width = GetParam();
        options.height = kHeight;
        options.openAudio = false;
        options.fixedFrameDelta = 1.0 / 60.0;
        std::string error;
        backend_ = DesktopBackend::Create(options, &error);
        if (!backend_) GTEST_SKIP() << "no GL context can be made here: " << error;
    }
    void TearDown() override {
        LocationScreenTest::TearDown();
        backend_.reset();
        RenderSettings::ResetForTests();
    }
    PngFile::Image Shoot(const std::string& state) {
        // The taps change the screen's state, and these frames let the change be drawn before the
        // picture is taken.
        Step(3);
        TempDir dir;
        const std::string name =
            "bay_" + state + "_" + std::to_string(GetParam()) + "x" + std::to_string(kHeight) + ".png";
        const std::string path = dir.file(name);
        EXPECT_TRUE(backend_->SaveScreenshot(path));
        if (const char* keep = std::getenv("HAULROAD_KEEP_SHOTS"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        PngFile::Image image;
        backend_->WaitForScreenshots();
        EXPECT_TRUE(PngFile::Read(path, &image));
        return image;
    }
    // A point of a control clear of its caption (a tenth of its height above its bottom edge), in
    // image pixels (rows from the top).
    static Rgb AtControl(const PngFile::Image& image, const std::string& name) {
        GameObject* o = UiFind::Control(name);
        EXPECT_NE(o, nullptr) << name;
        // A missing control yields black, which also fails the colour comparisons that follow,
        // since each asks one channel to exceed another by a margin.
        if (!o) return {0, 0, 0};
        const UiRect r = o->GetComponent<RectTransform>()->screenRect();
        const int x = std::clamp(static_cast<int>(r.x + 6.0f), 0, image.width - 1);
        // The control's rectangle counts y from the bottom and the image counts rows from the top.
        // With r.y = 40 and a height of 80 the point is 48 up, so the row is 719 - 48 = 671.
        const int y = std::clamp(kHeight - 1 - static_cast<int>(r.y + r.height / 10.0f), 0, image.height - 1);
        const uint8_t* p = image.At(x, y);
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<DesktopBackend> backend_;
};

TEST_P(LocationScreenRenderTest, ThePopupsAndTheCraneControlsAreDrawn) {
    KeyValueStore::Current().SetInt("gm_tutorial_complete", 0);
    PlayerData::sources["forest"].Resources().SetLogs(12);
    PlayerData::general.SetCoins(1200);
    BayVisit visit;
    visit.cargo1 = LogsAboard(3);
    visit.units = 3;
    Open(visit);
    // Reports the truck as inside the loading area, the state in which the test looks for the
    // loading button.
    LocationEvents::current->LoadingAreaEnter();
    PngFile::Image driving = Shoot("driving");
    ASSERT_EQ(driving.width, GetParam());
    const Rgb loading = AtControl(driving, "loadingButton");  // orange
    // Buttons are told apart by the gap between two channels, not by an exact colour, which leaves
    // room for shading and blending.
    EXPECT_GT(loading.r, loading.b + 100) << loading.r << "," << loading.g << "," << loading.b;

    Play("tap loadingButton");
    const PngFile::Image selection = Shoot("selection");
    const Rgb automatic = AtControl(selection, "SelectAutomatic");  // green
    EXPECT_GT(automatic.g, automatic.r + 60);
    Play("tap PointSelectionPopup/Close");

    // The crane first: once automatic loading is chosen the button no longer offers it.
    KeyValueStore::Current().SetInt("gm_tutorial_complete", 1);
    // A script holds one command per line: the first opens the selection, the second picks manual
    // loading, and the purchase popup is expected next.
    Play("tap loadingButton\ntap SelectManual");
    const PngFile::Image purchase = Shoot("crane_purchase");
    const Rgb buy = AtControl(purchase, "purchaseButton");  // green
    EXPECT_GT(buy.g, buy.r + 60);
    Play("tap purchaseButton");
    const PngFile::Image crane = Shoot("crane");
    const Rgb hook = AtControl(crane, "CraneCatch");  // blue
    EXPECT_GT(hook.b, hook.r + 60);
    Play("tap ChangeControls");
    // The returned image is dropped: no colour is checked here, though the picture must still be
    // saved and read back.
    Shoot("crane_driving");

    Play("tap loadingButton\ntap SelectAutomatic\nslide slider 3");
    const PngFile::Image popup = Shoot("loading");
    const Rgb action = AtControl(popup, "actionButton");
    EXPECT_GT(action.g, action.r + 60);
    const Rgb ads = AtControl(popup, "adsButton");
    EXPECT_GT(ads.r, ads.b + 100);
    Play("tap PointLoadingPopup/Close");

    // Logs are aboard while the point now deals in planks. That mismatch is what makes the next
    // tap bring up the warning instead of the loading popup.
    PlayerData::point.SetResource(ResourceType::Planks);
    Play("tap loadingButton");
    const PngFile::Image warning = Shoot("warning");
    const Rgb discard = AtControl(warning, "DeleteCargo");  // red
    EXPECT_GT(discard.r, discard.g + 80);
    Play("tap PointWarningPopup/Close");

    // With no trailer selected the same button leads to the trailer popup, the last state of the
    // walk.
    PlayerData::general.SetSelectedTrailer("none");
    Play("tap loadingButton");
    const PngFile::Image none = Shoot("trailer");
    const Rgb ok = AtControl(none, "PointTrailerPopup/Close");
    EXPECT_GT(ok.g, ok.r + 60);
}

// The name generator labels the runs `1280x720` and `1600x720`, so a failure shows which screen
// shape it belongs to.
INSTANTIATE_TEST_SUITE_P(Screens, LocationScreenRenderTest, ::testing::Values(1280, 1600),
                         [](const auto& info) { return std::to_string(info.param) + "x720"; });

}  // namespace
