#pragma once
#include <string>

// How the desktop backend opens its window. The program maps its flags onto these
// (--width, --height; --screenshot needs keepLastFrame).
struct DesktopOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    std::string title = "Haulroad";
    // > 0: every frame advances exactly this many seconds (reproducible runs, screenshots);
    // otherwise the measured wall-clock time between frames, at most 0.25 s.
    double fixedFrameDelta = 0.0;
    // Keeps a copy of each finished frame so SaveScreenshot works after the swap on any driver
    // (costs a window-sized copy per frame).
    bool keepLastFrame = true;
    // Opens the audio device through AudioSystem (no device: a warning, and the game runs silent).
    bool openAudio = true;
};
