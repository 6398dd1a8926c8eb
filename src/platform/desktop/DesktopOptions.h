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
    // > 0: every frame advances exactly this many seconds and the loop runs as fast as it draws,
    // without the frame cap (reproducible runs, screenshots); otherwise the measured wall-clock
    // time between frames, at most 0.25 s, paced by the render settings' target frame rate.
    double fixedFrameDelta = 0.0;
    // Where SaveScreenshot finds the picture. A window's back buffer is undefined once swapped.
    // Redraw draws the frame again into an offscreen target when a screenshot is asked for, and
    // costs nothing on the other frames; between frames it is the picture last shown, and during a
    // frame's update it is the world as it is at that moment. Copy keeps each finished frame in a
    // texture (a window-sized copy per frame: about 5-6 ms on llvmpipe at 1280x720). The offscreen
    // driver's buffer keeps its pixels, so BackBuffer reads it directly. Auto picks BackBuffer on
    // the offscreen driver and Redraw on a window.
    enum class LastFrame { Auto, Copy, BackBuffer, Redraw };
    LastFrame lastFrame = LastFrame::Auto;
    // Opens the audio device through AudioSystem (no device: a warning, and the game runs silent).
    bool openAudio = true;
};
