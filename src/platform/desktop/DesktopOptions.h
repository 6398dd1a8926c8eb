#pragma once
#include <string>

// How the desktop backend opens its window. The program maps its flags onto these
// (--width, --height, --fullscreen).
struct DesktopOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    std::string title = "Haulroad";
    // > 0: every frame advances exactly this many seconds (reproducible runs, screenshots);
    // otherwise the measured wall-clock time between frames, at most 0.25 s.
    double fixedFrameDelta = 0.0;
    // Where SaveScreenshot finds the last frame after the swap. A window's back buffer is
    // undefined once swapped, so Copy keeps each finished frame in a texture (a window-sized
    // copy per frame: about 6 ms on llvmpipe at 1280x720); the offscreen driver's buffer keeps
    // its pixels, so BackBuffer reads it directly. Auto picks BackBuffer on the offscreen driver.
    enum class LastFrame { Auto, Copy, BackBuffer };
    LastFrame lastFrame = LastFrame::Auto;
    // Opens the audio device through AudioSystem (no device: a warning, and the game runs silent).
    bool openAudio = true;
};
