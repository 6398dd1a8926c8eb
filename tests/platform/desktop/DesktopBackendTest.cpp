/*
 * Runs the SDL desktop backend with a real GL context and checks how it forwards input, paces
 * frames, follows the window's size and saves screenshots. Tests push events into SDL's queue;
 * Frame then takes them in through BeginFrame, advances the Runtime by the backend's delta and
 * finishes with EndFrame. Results are read from a recording sink, the backend's own state or a
 * PNG. A screenshot is read back only after WaitForScreenshots, and tests that need a context are
 * skipped where none can be made.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/ShaderCompilerPages.h"
#include "platform/input/InputSink.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/UiScreen.h"
#include "support/TestRuntime.h"

namespace {
// Writes down what reaches it, one line per call.
class RecordingSink : public InputSink {
public:
    // In order of arrival, so comparing the whole list also catches calls that are extra, missing
    // or out of order.
    std::vector<std::string> calls;
    void PointerDown(int id, float x, float y) override { Add("down", id, x, y); }
    void PointerMove(int id, float x, float y) override { Add("move", id, x, y); }
    void PointerUp(int id, float x, float y) override { Add("up", id, x, y); }
    void Scroll(float dx, float dy) override { Add("scroll", 0, dx, dy); }
    void Key(std::string_view name, bool down) override {
        calls.push_back(std::string("key ") + std::string(name) + (down ? " down" : " up"));
    }

private:
    // Coordinates are cut to whole numbers, so expected lines can be written as plain text.
    void Add(const char* what, int id, float x, float y) {
        calls.push_back(std::string(what) + " " + std::to_string(id) + " " +
                        std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    }
};

class DesktopBackendTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RenderSettings::ResetForTests();
        // Tests start from a target of 0; the pacing test sets its own.
        RenderSettings::Current().SetTargetFrameRate(0);
    }
    void TearDown() override {
        // The backend goes first, while the runtime it draws for and the settings still exist.
        backend_.reset();
        UiScreen::ResetForTests();
        RenderSettings::ResetForTests();
        RuntimeTest::TearDown();
    }
    // Returns false with the reason in error_ when no backend can be made. A fixedDelta above zero
    // is the time each frame reports; 0.0 makes the backend measure real time.
    bool Open(DesktopOptions::LastFrame lastFrame = DesktopOptions::LastFrame::Auto,
              double fixedDelta = 0.02) {
        DesktopOptions options;
        options.width = 200;
        options.height = 100;
        options.openAudio = false;
        options.fixedFrameDelta = fixedDelta;
        options.lastFrame = lastFrame;
        std::string error;
        // Create runs before the assignment drops the old backend, so a test that opens twice
        // resets backend_ first to avoid having two alive at once.
        backend_ = DesktopBackend::Create(options, &error);
        error_ = error;
        return backend_ != nullptr;
    }
    void Frame() {
        // A failed ASSERT returns from this helper only: the rest of the frame is skipped, but the
        // calling test goes on.
        ASSERT_TRUE(backend_->BeginFrame());
        Runtime::Get().Frame(backend_->FrameDelta());
        backend_->EndFrame();
    }
    // Green ground and a camera 5 m above it looking at the horizon: sky above, ground below.
    static void GroundAndSky() {
        auto* ground = GameObject::Create("Ground");
        ground->AddComponent<MeshRenderer>(ProceduralMeshes::Plane(100, 100),
                                           Material::Create(Vector4(0, 1, 0, 1)));
        auto* eye = GameObject::Create("Eye");
        eye->transform().SetPosition(Vector3(0, 5, 0));
        eye->AddComponent<Camera>();
    }
    // Taken by value so that callers can pass temporaries; SDL copies the event into its queue.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union and its motion and button parts are laid out differently, so the
        // position must go into the part that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event KeyEvent(SDL_Keycode key, bool down, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        return e;
    }

    std::unique_ptr<DesktopBackend> backend_;
    std::string error_;
};

// A macro, because GTEST_SKIP returns from the function it stands in and so has to be expanded in
// the test body. With no arguments, Open uses its defaults.
#define OPEN_OR_SKIP(...) \
    if (!Open(__VA_ARGS__)) GTEST_SKIP() << "no GL context can be made here: " << error_

TEST_F(DesktopBackendTest, ForwardsMouseAsOneTouchAndKeysByName) {
    OPEN_OR_SKIP();
    RecordingSink sink;
    backend_->SetInputSink(&sink);
    Push(Mouse(SDL_MOUSEMOTION, 5, 5));  // hovering: not a touch
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    Push(Mouse(SDL_MOUSEMOTION, 30, 40));
    Push(Mouse(SDL_MOUSEBUTTONUP, 31, 41));
    // The right button must leave no trace: the expected list has no line for it.
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    right.button.button = SDL_BUTTON_RIGHT;
    Push(right);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    Push(wheel);
    Push(KeyEvent(SDLK_SPACE, true));
    // A key held down repeats its press event; only the first press is to be forwarded, so "key
    // Space down" appears once.
    SDL_Event repeat = KeyEvent(SDLK_SPACE, true);
    repeat.key.repeat = 1;
    Push(repeat);
    Push(KeyEvent(SDLK_SPACE, false));
    Push(KeyEvent(SDLK_a, true));
    // SDL gives finger positions as fractions of the window: 0.5 of 200 and 0.25 of 100 make
    // 100,25. SDL's id 77 arrives as 1, as the mouse already uses 0.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    // A single frame takes in all the queued events, in the order they were pushed.
    Frame();
    const std::vector<std::string> expected = {"down 0 10,20",  "move 0 30,40",   "up 0 31,41",
                                               "scroll 0 0,-2", "key Space down", "key Space up",
                                               "key A down",    "down 1 100,25"};
    EXPECT_EQ(sink.calls, expected);
}

TEST_F(DesktopBackendTest, FullscreenKeysToggleTheWindowAndAreNotForwarded) {
    OPEN_OR_SKIP();
    RecordingSink sink;
    backend_->SetInputSink(&sink);
    EXPECT_FALSE(backend_->fullscreen());
    Push(KeyEvent(SDLK_F11, true));
    Frame();
    EXPECT_TRUE(backend_->fullscreen());
    // Alt with Enter toggles as F11 does, here back to a window.
    Push(KeyEvent(SDLK_RETURN, true, KMOD_LALT));
    Frame();
    EXPECT_FALSE(backend_->fullscreen());
    Push(KeyEvent(SDLK_RETURN, true));  // Enter alone is an ordinary key
    Frame();
    EXPECT_FALSE(backend_->fullscreen());
    // Neither F11 nor Alt+Enter reached the sink, only the plain Enter.
    EXPECT_EQ(sink.calls, std::vector<std::string>{"key Return down"});
}

// A run with a fixed frame time has no frame cap; the backend still never lets more than a couple
// of swapped frames queue up in the GL, and the last frame drawn is still there to save.
TEST_F(DesktopBackendTest, AFixedStepRunKeepsAtMostTwoFramesInFlight) {
    OPEN_OR_SKIP(DesktopOptions::LastFrame::Auto, 1.0 / 60.0);
    size_t most = 0;
    for (int i = 0; i < 30; ++i) {
        Frame();
        most = std::max(most, backend_->framesInFlight());
    }
    // Equality, not just an upper bound: over the 30 frames the queue must really fill up to the
    // limit. The next check keeps the limit itself small.
    EXPECT_EQ(most, DesktopBackend::kMaxFramesInFlight);
    EXPECT_LE(DesktopBackend::kMaxFramesInFlight, 3u);
    TempDir dir;
    EXPECT_TRUE(backend_->SaveScreenshot(dir.file("last.png")));
}

TEST_F(DesktopBackendTest, QuitEndsTheLoop) {
    OPEN_OR_SKIP();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Calls BeginFrame directly, since the Frame helper would count its false result as a failure.
    EXPECT_FALSE(backend_->BeginFrame());
}

TEST_F(DesktopBackendTest, ScreenshotNeedsAFrameAndAWritablePath) {
    OPEN_OR_SKIP();
    TempDir dir;
    EXPECT_FALSE(backend_->SaveScreenshot(dir.file("early.png"))) << "nothing rendered yet";
    Frame();
    // A path that cannot be opened is reported by the return value at once, without waiting for
    // the write.
    EXPECT_FALSE(backend_->SaveScreenshot(dir.file("no/such/folder/shot.png")));
    EXPECT_TRUE(Logged("Screenshot not written"));
    EXPECT_TRUE(backend_->SaveScreenshot(dir.file("shot.png")));
    PngFile::Image image;
    // SaveScreenshot may return before the file is complete, so reading it without this wait could
    // find it missing or cut short.
    backend_->WaitForScreenshots();
    ASSERT_TRUE(PngFile::Read(dir.file("shot.png"), &image));
    EXPECT_EQ(image.width, 200);
    EXPECT_EQ(image.height, 100);
    // No camera: the sky colour fills the frame.
    const Vector3 sky = RenderSettings::Current().skyColor() * 255.0f;
    // Index 2 is the blue channel; the margin of 2 covers rounding to 8 bits.
    EXPECT_NEAR(image.At(100, 50)[2], sky.b, 2);
}

// Every way of finding the last frame gives the same picture, top row first.
TEST_F(DesktopBackendTest, LastFrameIsTheSameCopiedReadBackOrRedrawn) {
    GroundAndSky();
    std::vector<PngFile::Image> images;
    // The scene lives in the runtime and is the same for each mode; only the backend is made anew.
    for (auto mode : {DesktopOptions::LastFrame::Copy, DesktopOptions::LastFrame::BackBuffer,
                      DesktopOptions::LastFrame::Redraw}) {
        OPEN_OR_SKIP(mode);
        Frame();
        Frame();
        TempDir dir;
        ASSERT_TRUE(backend_->SaveScreenshot(dir.file("shot.png")));
        images.emplace_back();
        backend_->WaitForScreenshots();
        ASSERT_TRUE(PngFile::Read(dir.file("shot.png"), &images.back()));
        backend_.reset();
    }
    for (const auto& image : images) {
        // Row 5 is near the top of the 100-row image and row 95 near the bottom, so a picture
        // saved upside down fails here.
        EXPECT_GT(image.At(100, 5)[2], 200) << "sky at the top";
        EXPECT_GT(image.At(100, 95)[1], image.At(100, 95)[2] + 60) << "green ground at the bottom";
    }
    ASSERT_EQ(images.size(), 3u);
    // The frames must match byte for byte, which works because nothing in the scene moves.
    EXPECT_EQ(images[0].rgba, images[1].rgba);
    EXPECT_EQ(images[0].rgba, images[2].rgba);
}

// The shader compiler's code can be dropped from memory while the renderer lives: the programs
// and states it has never built still compile and draw afterwards.
TEST_F(DesktopBackendTest, AfterTheCompilersCodeIsDroppedNewShadersStillCompileAndDraw) {
    GroundAndSky();
    // Starts at the lowest level, so that the high one chosen later needs programs not built
    // before.
    RenderSettings::Current().SetQualityLevel(0);
    OPEN_OR_SKIP();
    Frame();
    Frame();
    if (backend_->glRenderer().find("llvmpipe") == std::string::npos)
        GTEST_SKIP() << "not llvmpipe, whose compiler this is about: " << backend_->glRenderer();
    // Taken after two drawn frames, as the figure that the drop is measured against.
    const size_t compiled = ShaderCompilerPages::ResidentBytes();
    EXPECT_GT(compiled, 1u << 20) << "llvmpipe's compiler has run";
    {
        ShaderCompilerPages pages;
        pages.Request();
        pages.Request();  // coalesces with the first
        // Request does not wait for the pages to go, so measuring without this could still count
        // them.
        pages.Wait();
    }
    // Nothing compiles in between, and the pages go even though the other test processes that
    // run beside this one map the same library.
    EXPECT_LT(ShaderCompilerPages::ResidentBytes(), compiled / 4) << "dropped from this process";
    // Called after most of the code has left memory, so a result above zero comes from finding the
    // mappings.
    EXPECT_GT(ShaderCompilerPages::ReleaseNow(), 0u) << "the compiler's code mappings are found";
    // The high preset: multisampling, the shadow map and its four-lookup programs, all new.
    RenderSettings::Current().SetQualityLevel(2);
    Frame();
    Frame();
    // Building the new programs has brought compiler code back into memory.
    EXPECT_GT(ShaderCompilerPages::ResidentBytes(), 0u);
    TempDir dir;
    ASSERT_TRUE(backend_->SaveScreenshot(dir.file("shot.png")));
    backend_->WaitForScreenshots();
    PngFile::Image image;
    ASSERT_TRUE(PngFile::Read(dir.file("shot.png"), &image));
    // The high level asks for 4 samples but gets no more than the GL offers: with a maximum of 2,
    // the expected value is 2.
    EXPECT_EQ(backend_->sceneRenderer().stats().samples, std::min(4, backend_->sceneRenderer().maxSamples()));
    EXPECT_GT(image.At(100, 5)[2], 200) << "sky at the top";
    EXPECT_GT(image.At(100, 95)[1], image.At(100, 95)[2] + 60) << "green ground at the bottom";
}

// Only a run that asks for it copies every frame; a window redraws for a screenshot instead.
TEST(DesktopBackendLastFrame, OnlyCopyCopiesEveryFrame) {
    using LastFrame = DesktopOptions::LastFrame;
    // Auto depends on where the run draws: a window gives Redraw, offscreen gives BackBuffer. The
    // explicit choices listed come back unchanged.
    struct Case {
        LastFrame asked;
        bool offscreen;
        LastFrame expected;
    } cases[] = {
        {LastFrame::Auto, false, LastFrame::Redraw},         {LastFrame::Auto, true, LastFrame::BackBuffer},
        {LastFrame::Copy, false, LastFrame::Copy},           {LastFrame::Copy, true, LastFrame::Copy},
        {LastFrame::BackBuffer, true, LastFrame::BackBuffer}, {LastFrame::Redraw, true, LastFrame::Redraw},
    };
    // ResolveLastFrame needs no backend object, so this test runs even where no GL context can be
    // made.
    for (const Case& c : cases)
        EXPECT_EQ(DesktopBackend::ResolveLastFrame(c.asked, c.offscreen), c.expected)
            << static_cast<int>(c.asked) << (c.offscreen ? " offscreen" : " window");
}

TEST_F(DesktopBackendTest, ResizingTheWindowResizesTheFrameAndTheInterface) {
    OPEN_OR_SKIP();
    // The test pushes no resize event itself; the next frame has to pick up the new size for the
    // drawable, the interface and the saved picture alike.
    SDL_SetWindowSize(backend_->sdlWindow(), 300, 150);
    Frame();
    EXPECT_EQ(backend_->drawableWidth(), 300);
    EXPECT_EQ(UiScreen::width(), 300);
    EXPECT_EQ(UiScreen::height(), 150);
    TempDir dir;
    ASSERT_TRUE(backend_->SaveScreenshot(dir.file("shot.png")));
    PngFile::Image image;
    backend_->WaitForScreenshots();
    ASSERT_TRUE(PngFile::Read(dir.file("shot.png"), &image));
    EXPECT_EQ(image.width, 300);
    EXPECT_EQ(image.height, 150);
}

TEST_F(DesktopBackendTest, FrameCapPacesRealTimeRunsOnly) {
    RenderSettings::Current().SetTargetFrameRate(50);
    // Measures the wall-clock time of whole frames with SDL's performance counter, independently
    // of the delta that the backend reports.
    auto seconds = [&](int frames) {
        const Uint64 start = SDL_GetPerformanceCounter();
        for (int i = 0; i < frames; ++i) Frame();
        return static_cast<double>(SDL_GetPerformanceCounter() - start) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    };
    // A fixed delta of 0.0 selects measured time, the only kind of run that the cap applies to.
    OPEN_OR_SKIP(DesktopOptions::LastFrame::Auto, 0.0);
    // At 50 fps a frame lasts 0.02 s, so five last 0.1 s; the 5 % allowance lowers the limit to
    // 0.095 s for timer error.
    EXPECT_GE(seconds(5), 5 * 0.02 * 0.95) << "five frames at 50 fps take at least 0.1 s";
    const double delta = backend_->FrameDelta();
    EXPECT_GT(delta, 0.0);
    EXPECT_LE(delta, 0.25) << "measured deltas are clamped";
    backend_.reset();
    // With a fixed delta the run goes as fast as it draws: at a cap of 2 fps three paced frames
    // would take a second at least.
    RenderSettings::Current().SetTargetFrameRate(2);
    OPEN_OR_SKIP(DesktopOptions::LastFrame::Auto, 0.02);
    EXPECT_LT(seconds(3), 1.0) << "not paced";
    EXPECT_DOUBLE_EQ(backend_->FrameDelta(), 0.02);
}

TEST_F(DesktopBackendTest, DestructionRemovesTheRenderHook) {
    OPEN_OR_SKIP();
    Frame();
    backend_.reset();
    // These steps run the Runtime with no backend; a hook left registered would be called here
    // with its backend already freed.
    Step(2);  // no hook left to draw through a destroyed backend
}
}  // namespace
