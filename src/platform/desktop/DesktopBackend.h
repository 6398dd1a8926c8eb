#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/DesktopOptions.h"
#include "platform/runtime/Backend.h"

class InputSink;
class SceneRenderer;
class UiInputSink;
class UiRenderer;
class RenderTarget;
class ScreenshotWriter;
class ShaderCompilerPages;
struct SDL_Window;
typedef void* SDL_GLContext;
typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;
typedef struct __GLsync* GLsync;

// The game in a window: SDL2 window and events, an OpenGL 3.3 core context (through libepoxy),
// the 3D renderer and the interface overlay drawn in the runtime's render phase, the frame cap of
// the render settings, and screenshots. Without a display (neither DISPLAY nor WAYLAND_DISPLAY
// set) SDL's offscreen driver is chosen and everything still renders (llvmpipe).
// F11 and Alt+Enter toggle fullscreen. Main thread only; one at a time. It draws through a
// render hook it adds when made, and Runtime::ResetForTests drops every hook: make the backend
// after a reset, not before.
class DesktopBackend : public Backend {
public:
    // Null, with the reason in `error`, if no window or GL 3.3 core context can be made.
    static std::unique_ptr<DesktopBackend> Create(const DesktopOptions& options = {},
                                                  std::string* error = nullptr);
    ~DesktopBackend() override;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    bool BeginFrame() override;
    double FrameDelta() override;
    void EndFrame() override;
    bool rendersFrames() const override { return true; }
    // Reads the picture (see DesktopOptions::LastFrame) on this thread and hands it to the
    // screenshot writer's thread, which encodes and writes the PNG (ScreenshotWriter); false, with
    // a warning in the log, if nothing was drawn yet or the file cannot be created. A write that
    // fails later is logged at the next frame's end. The file is complete after
    // WaitForScreenshots, and at the latest when the backend is destroyed.
    bool SaveScreenshot(const std::string& path) override;
    void WaitForScreenshots();
    // Where screenshots come from for `asked` on the offscreen driver or on a window (never Auto).
    static DesktopOptions::LastFrame ResolveLastFrame(DesktopOptions::LastFrame asked, bool offscreen);
    DesktopOptions::LastFrame lastFrame() const { return lastFrame_; }

    // Input goes here from the next BeginFrame on; null drops it. Not owned. The default sink
    // hands everything to the interface (UiInputSink).
    void SetInputSink(InputSink* sink) { sink_ = sink; }
    // Drawn after the 3D scene and the interface, at the window's full size, into the same
    // framebuffer (dev overlays such as an ImGui console), in the order added.
    using Overlay = std::function<void(int width, int height)>;
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);
    // Sees every SDL event (an `const SDL_Event*`) before the backend does; returning true
    // consumes it (an ImGui window that has the keyboard).
    using EventHook = std::function<bool(const void* sdlEvent)>;
    void SetEventHook(EventHook hook) { eventHook_ = std::move(hook); }
    SDL_Window* sdlWindow() const { return window_; }
    SDL_GLContext glContext() const { return context_; }

    // Draws a frame now, as the render hook does (benchmarks, tools).
    void RenderNow();
    // Waits until the GL has finished every command (honest frame timing).
    void Finish();
    // At most this many swapped frames are queued in the GL at once. A run with a fixed frame
    // time has no frame cap, and without this bound the driver queues frames faster than it
    // draws them (llvmpipe on the offscreen driver grew by gigabytes within seconds).
    // On llvmpipe the fence also flushes each frame, which the offscreen driver's swap does not.
    static constexpr size_t kMaxFramesInFlight = 2;
    // Swapped frames the GL may still be working on (at most kMaxFramesInFlight after EndFrame).
    size_t framesInFlight() const { return framesInFlight_.size(); }
    // Size of the drawable in pixels (may differ from the window's on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    bool fullscreen() const { return fullscreen_; }
    // Resizes the window (leaving fullscreen); the interface lays out for the size it got.
    void SetWindowSize(int width, int height);
    void SetFullscreen(bool on);
    SceneRenderer& sceneRenderer() { return *scene_; }
    UiRenderer& uiRenderer() { return *ui_; }
    // The GL renderer string ("llvmpipe (LLVM ...)").
    const std::string& glRenderer() const { return glRenderer_; }

private:
    void LogScreenshotFailures();
    DesktopBackend() = default;
    bool Open(const DesktopOptions& options, std::string* error);
    void Dispatch(const SDL_Event& e);
    // Fences the frame just swapped and waits for the oldest until kMaxFramesInFlight remain.
    void BoundFramesInFlight();
    void DropFences();
    // The 3D scene, the interface and the overlays into framebuffer `target`.
    void Draw(unsigned target, int width, int height);
    int FingerId(int64_t finger);

    DesktopOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<RenderTarget> frame_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<UiInputSink> uiSink_;
    std::vector<std::pair<int, Overlay>> overlays_;
    int nextOverlay_ = 1;
    EventHook eventHook_;
    InputSink* sink_ = nullptr;
    int hook_ = 0;
    bool rendered_ = false;  // a frame has been drawn since the window opened
    bool renderedThisFrame_ = false;
    int sceneListener_ = 0;
    bool sceneChanged_ = false;  // a scene was activated since the last release of free memory
    long presentedFrames_ = 0;
    std::unique_ptr<ScreenshotWriter> screenshots_;  // made at the first screenshot
    std::unique_ptr<ShaderCompilerPages> compilerPages_;  // made at the first release
    // When to drop the shader compiler's code next (wall clock: a slow preset's frames are long).
    std::chrono::steady_clock::time_point releaseCompilerAt_ = std::chrono::steady_clock::time_point::max();
    bool fullscreen_ = false;
    bool quit_ = false;
    bool mouseDown_ = false;
    bool audioOpened_ = false;
    DesktopOptions::LastFrame lastFrame_ = DesktopOptions::LastFrame::BackBuffer;  // never Auto
    uint64_t lastTick_ = 0;
    uint64_t frameStart_ = 0;
    std::map<int64_t, int> fingers_;
    std::map<int, SDL_GameController*> pads_;
    std::string glRenderer_;
    std::vector<GLsync> framesInFlight_;  // oldest first
};
