#include <gtest/gtest.h>

#include "content/Content.h"
#include "core/ApplicationManager.h"
#include "core/GlobalScripts.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiScreen.h"
#include "support/TestRuntime.h"

namespace {

// The transition screen drawn on the offscreen driver: a background picture, and a bar whose
// region fills once the next scene is ready.
class LoadingScreenTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RenderSettings::ResetForTests();
        SpriteLibrary::ResetForTests();
        GlobalScripts::ResetForTests();
        DesktopOptions options;
        options.width = 640;
        options.height = 360;
        options.openAudio = false;
        options.fixedFrameDelta = 1.0 / 60.0;
        std::string error;
        backend_ = DesktopBackend::Create(options, &error);
        if (!backend_) GTEST_SKIP() << "no GL context can be made here: " << error;
        RegisterContent(ContentOptions{HAULROAD_SOURCE_DATA_DIR, ""});
    }
    void TearDown() override {
        backend_.reset();
        UiScreen::ResetForTests();
        RenderSettings::ResetForTests();
        RuntimeTest::TearDown();
    }
    void Frame() {
        ASSERT_TRUE(backend_->BeginFrame());
        Runtime::Get().Frame(backend_->FrameDelta());
        backend_->EndFrame();
    }
    PngFile::Image Shot(const std::string& name) {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(backend_->SaveScreenshot(path));
        PngFile::Image image;
        backend_->WaitForScreenshots();
        EXPECT_TRUE(PngFile::Read(path, &image));
        return image;
    }
    // Mean brightness (0..255) of a rectangle given in fractions of the image.
    static double Brightness(const PngFile::Image& img, double x0, double y0, double x1, double y1) {
        double sum = 0;
        int n = 0;
        for (int y = int(y0 * img.height); y < int(y1 * img.height); ++y)
            for (int x = int(x0 * img.width); x < int(x1 * img.width); ++x) {
                const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return n ? sum / n : 0;
    }
    std::unique_ptr<DesktopBackend> backend_;
    TempDir dir_;
};

TEST_F(LoadingScreenTest, BackgroundIsDrawnAndTheBarFillsAsTheLoadProgresses) {
    ApplicationManager::nextSceneName = "Garage";
    SceneManager::LoadScene("Loading");
    for (int i = 0; i < 30; ++i) Frame();
    const PngFile::Image early = Shot("early.png");
    ASSERT_EQ(early.width, 640);

    // Not blank: the picture has sky above and ground below, clearly different.
    EXPECT_GT(std::abs(Brightness(early, 0, 0, 1, 0.2) - Brightness(early, 0, 0.8, 1, 1)), 20.0);

    // Step to the frame in which the bar shows 100% (the last frame of the transition; the
    // label is gone once it ends, so note what the drawn frame showed).
    Ref<Label> percent(GameObject::Find("percentText")->GetComponent<Label>());
    std::string drawn;
    Runtime::Get().AddHook(Runtime::Phase::Render, [&] { drawn = percent ? percent->text() : ""; });
    bool full = false;
    for (int i = 0; i < 240 && !full; ++i) {
        Frame();
        full = drawn == "100%";
    }
    ASSERT_TRUE(full);
    const PngFile::Image late = Shot("late.png");
    // The bar spans the middle of the screen near the bottom edge; filled, it is far brighter.
    const double before = Brightness(early, 0.3, 0.84, 0.7, 0.86);
    const double after = Brightness(late, 0.3, 0.84, 0.7, 0.86);
    EXPECT_GT(after, before + 60.0) << before << " -> " << after;
}

}  // namespace
