#include "platform/desktop/DesktopBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/desktop/ScreenshotWriter.h"
#include "platform/desktop/ShaderCompilerPages.h"
#include "platform/desktop/UiInputSink.h"
#include "platform/input/InputSink.h"
#include "platform/log/EngineLog.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/UiRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/UiScreen.h"

namespace {
bool Unset(const char* name) {
    const char* v = std::getenv(name);
    return !v || !*v;
}
std::string Seconds(std::chrono::steady_clock::duration d) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::chrono::duration<double>(d).count());
    return text;
}
}  // namespace

std::unique_ptr<DesktopBackend> DesktopBackend::Create(const DesktopOptions& options, std::string* error) {
    std::unique_ptr<DesktopBackend> backend(new DesktopBackend());
    std::string reason;
    if (!backend->Open(options, &reason)) {
        EngineLog::Write(LogSeverity::Warning, "Desktop backend unavailable: " + reason);
        if (error) *error = reason;
        return nullptr;
    }
    return backend;
}

bool DesktopBackend::Open(const DesktopOptions& options, std::string* error) {
    options_ = options;
    const auto opened = std::chrono::steady_clock::now();
    // No display: SDL's offscreen driver renders through EGL without one (and stays quiet about
    // the missing Wayland runtime folder). An explicit choice in the environment wins.
    if (Unset("DISPLAY") && Unset("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        EngineLog::Write(LogSeverity::Warning, std::string("No gamepad support: ") + SDL_GetError());

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window holds colour only: the 3D scene draws into its own target (with depth) and is
    // copied or scaled in. A window without a depth buffer lets llvmpipe draw the copy and the
    // interface through its 8-bit path, much cheaper per pixel than the general one.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window_) {
        *error = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    fullscreen_ = options.fullscreen;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        *error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (epoxy_gl_version() < 33) {
        *error = "OpenGL 3.3 is not available (got " + std::to_string(epoxy_gl_version()) + ")";
        return false;
    }
    SDL_GL_SetSwapInterval(0);  // the frame cap paces us, not the display
    if (const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) glRenderer_ = r;

    const auto contextReady = std::chrono::steady_clock::now();
    scene_ = std::make_unique<SceneRenderer>();
    if (!scene_->Init(error)) {
        *error = "renderer: " + *error;
        return false;
    }
    ui_ = std::make_unique<UiRenderer>();
    if (!ui_->Init(error)) {
        *error = "interface renderer: " + *error;
        return false;
    }
    const auto renderersReady = std::chrono::steady_clock::now();
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    UiScreen::SetSize(windowW, windowH);
    SDL_StartTextInput();  // typed text for the debug console's command line
    uiSink_ = std::make_unique<UiInputSink>();
    sink_ = uiSink_.get();
    frame_ = std::make_unique<RenderTarget>();
    const bool offscreen = SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0;
    lastFrame_ = ResolveLastFrame(options.lastFrame, offscreen);
    hook_ = Runtime::Get().AddHook(Runtime::Phase::Render, [this] { RenderNow(); });
    sceneListener_ = SceneManager::AddSceneLoadedListener([this](Scene&) { sceneChanged_ = true; });
    if (options.openAudio) audioOpened_ = AudioSystem::Get().Open();
    EngineLog::Write(LogSeverity::Info, "Window " + std::to_string(drawableWidth()) + "x" +
                                            std::to_string(drawableHeight()) + " on " +
                                            SDL_GetCurrentVideoDriver() + ", " + glRenderer_ + " (" +
                                            Seconds(contextReady - opened) + " s to the context, " +
                                            Seconds(renderersReady - contextReady) + " s for the renderers)");
    lastTick_ = 0;
    return true;
}

DesktopBackend::~DesktopBackend() {
    WaitForScreenshots();
    screenshots_.reset();
    compilerPages_.reset();  // before the driver, and its compiler, may be unloaded
    if (hook_) Runtime::Get().RemoveHook(hook_);
    if (sceneListener_) SceneManager::RemoveSceneLoadedListener(sceneListener_);
    if (audioOpened_) AudioSystem::Get().Close();
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    // GL objects go while their context is still current.
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    DropFences();
    scene_.reset();
    ui_.reset();
    frame_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int DesktopBackend::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int DesktopBackend::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void DesktopBackend::SetWindowSize(int width, int height) {
    if (fullscreen_) SetFullscreen(false);
    SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    UiScreen::SetSize(w, h);
}

void DesktopBackend::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

bool DesktopBackend::BeginFrame() {
    frameStart_ = SDL_GetPerformanceCounter();
    renderedThisFrame_ = false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    UiScreen::SetSize(w, h);  // the interface lays out in window pixels, like pointer positions
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (eventHook_ && eventHook_(&e)) continue;
        Dispatch(e);
    }
    SDL_GetWindowSize(window_, &w, &h);
    UiScreen::SetSize(w, h);
    return !quit_;
}

int DesktopBackend::FingerId(int64_t finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    // The smallest pointer number not held by another finger (0 is the mouse).
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; }))
        ++id;
    fingers_[finger] = id;
    return id;
}

void DesktopBackend::Dispatch(const SDL_Event& e) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode key = e.key.keysym.sym;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (down && !e.key.repeat &&
                (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))) {
                SetFullscreen(!fullscreen_);
                break;
            }
            if (sink_ && !e.key.repeat) sink_->Key(SDL_GetKeyName(key), down);
            break;
        }
        case SDL_TEXTINPUT:
            if (sink_) sink_->Text(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthetic mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            if (!sink_) break;
            if (mouseDown_)
                sink_->PointerDown(0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            else
                sink_->PointerUp(0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !sink_) break;
            if (mouseDown_)
                sink_->PointerMove(0, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            else
                sink_->MouseMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            if (sink_ && e.wheel.which != SDL_TOUCH_MOUSEID)
                sink_->Scroll(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = FingerId(e.tfinger.fingerId);
            const float x = e.tfinger.x * static_cast<float>(ww), y = e.tfinger.y * static_cast<float>(wh);
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            if (!sink_) break;
            if (e.type == SDL_FINGERDOWN)
                sink_->PointerDown(id, x, y);
            else if (e.type == SDL_FINGERMOTION)
                sink_->PointerMove(id, x, y);
            else
                sink_->PointerUp(id, x, y);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(e.cbutton.button));
                name && sink_)
                sink_->GamepadButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const char* name =
                    SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
                name && sink_)
                sink_->GamepadAxis(name, std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f));
            break;
        default:
            break;
    }
}

double DesktopBackend::FrameDelta() {
    if (options_.fixedFrameDelta > 0.0) return options_.fixedFrameDelta;
    const uint64_t now = SDL_GetPerformanceCounter();
    const double delta =
        lastTick_ ? static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency())
                  : 1.0 / 60.0;
    lastTick_ = now;
    return std::clamp(delta, 0.0, 0.25);
}

DesktopOptions::LastFrame DesktopBackend::ResolveLastFrame(DesktopOptions::LastFrame asked, bool offscreen) {
    using LastFrame = DesktopOptions::LastFrame;
    if (asked != LastFrame::Auto) return asked;
    return offscreen ? LastFrame::BackBuffer : LastFrame::Redraw;
}

void DesktopBackend::RenderNow() {
    const int w = drawableWidth(), h = drawableHeight();
    GLuint target = 0;
    if (lastFrame_ == DesktopOptions::LastFrame::Copy && frame_->Ensure(w, h, 1, false)) target = frame_->fbo();
    Draw(target, w, h);
    rendered_ = true;
    renderedThisFrame_ = true;
}

void DesktopBackend::Draw(unsigned target, int w, int h) {
    scene_->Render(target, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    ui_->Render(w, h);
    for (auto& [id, overlay] : overlays_) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, w, h);
        overlay(w, h);
    }
}

void DesktopBackend::Finish() {
    glFinish();
}

void DesktopBackend::EndFrame() {
    if (renderedThisFrame_ && lastFrame_ == DesktopOptions::LastFrame::Copy && frame_->fbo()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->fbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, frame_->width(), frame_->height(), 0, 0, frame_->width(), frame_->height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    SDL_GL_SwapWindow(window_);
    BoundFramesInFlight();
    LogScreenshotFailures();
    // Once the first frame is on screen (the start-up transition's countdown is running), the
    // programs left to their first use are built in this frame's spare time, not in the frame
    // that first needs them.
    if (++presentedFrames_ == 2) scene_->Prepare(RenderSettings::Current());
    // A scene's building (its objects, the static world's merge, the shader compiles) frees far
    // more than it keeps, and so does the unloading of the scene before it (the World's meshes
    // and objects, when the Map replaces it, are tens of megabytes); hand the free pages back, or
    // the process keeps its peak for good.
    if (renderedThisFrame_ && (presentedFrames_ == 2 || scene_->stats().staticRebuilt || sceneChanged_)) {
        sceneChanged_ = false;
        malloc_trim(0);
        // The driver compiles the new scene's shaders in its first frames: a second later their
        // compiler's code is dropped from memory (see ShaderCompilerPages). Every ten seconds
        // after, the same catches what later states of the scene made it compile.
        releaseCompilerAt_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    }
    if (renderedThisFrame_ && std::chrono::steady_clock::now() >= releaseCompilerAt_) {
        if (!compilerPages_) compilerPages_ = std::make_unique<ShaderCompilerPages>();
        compilerPages_->Request();
        releaseCompilerAt_ = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    }
    const int fps = RenderSettings::Current().targetFrameRate();
    if (fps <= 0 || !frameStart_ || options_.fixedFrameDelta > 0.0) return;
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t until = frameStart_ + freq / static_cast<uint64_t>(fps);
    for (uint64_t now = SDL_GetPerformanceCounter(); now < until; now = SDL_GetPerformanceCounter()) {
        const uint64_t ms = (until - now) * 1000 / freq;
        if (ms > 1) SDL_Delay(static_cast<Uint32>(ms - 1));  // sleep most of it, spin the last ms
    }
}

void DesktopBackend::BoundFramesInFlight() {
    if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) framesInFlight_.push_back(fence);
    while (framesInFlight_.size() > kMaxFramesInFlight) {
        GLsync oldest = framesInFlight_.front();
        // The first wait flushes, so the fence is sure to be reached; a lost context (or any other
        // error) gives up on this fence rather than waiting for good.
        GLbitfield flags = GL_SYNC_FLUSH_COMMANDS_BIT;
        GLenum result;
        do {
            result = glClientWaitSync(oldest, flags, 100'000'000);  // 100 ms a round
            flags = 0;
        } while (result == GL_TIMEOUT_EXPIRED);
        glDeleteSync(oldest);
        framesInFlight_.erase(framesInFlight_.begin());
    }
}

void DesktopBackend::DropFences() {
    for (GLsync fence : framesInFlight_) glDeleteSync(fence);
    framesInFlight_.clear();
}

void DesktopBackend::WaitForScreenshots() {
    if (!screenshots_) return;
    screenshots_->Wait();
    LogScreenshotFailures();
}

void DesktopBackend::LogScreenshotFailures() {
    if (!screenshots_) return;
    for (const std::string& path : screenshots_->TakeFailures())
        EngineLog::Write(LogSeverity::Warning, "Screenshot not written: " + path);
}

bool DesktopBackend::SaveScreenshot(const std::string& path) {
    if (!rendered_) return false;
    int w = drawableWidth(), h = drawableHeight();
    if (lastFrame_ == DesktopOptions::LastFrame::Redraw) {
        // Drawn now, for this picture only: the frames in between were never copied.
        if (!frame_->Ensure(w, h, 1, false)) {
            EngineLog::Write(LogSeverity::Warning, "Screenshot not written (no offscreen target): " + path);
            return false;
        }
        Draw(frame_->fbo(), w, h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->fbo());
    } else if (lastFrame_ == DesktopOptions::LastFrame::Copy && frame_->fbo()) {
        w = frame_->width();
        h = frame_->height();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->fbo());
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Encoded and written on the writer's thread; only a path that cannot be written fails here.
    if (!screenshots_) screenshots_ = std::make_unique<ScreenshotWriter>();
    if (!screenshots_->Submit(path, w, h, std::move(pixels))) {
        EngineLog::Write(LogSeverity::Warning, "Screenshot not written: " + path);
        return false;
    }
    EngineLog::Write(LogSeverity::Info, "Screenshot " + path);
    return true;
}
