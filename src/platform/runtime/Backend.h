#pragma once
#include <string>

// What the main loop needs from a platform backend: events in, a frame delta, a present.
// The headless backend has no window and a fixed delta; the desktop backend owns the SDL
// window and the GL renderer (it draws in the runtime's render phase through a hook it adds).
class Backend {
public:
    virtual ~Backend() = default;
    // Pumps the platform's events; false once the player has asked to quit.
    virtual bool BeginFrame() = 0;
    // The unscaled seconds the next frame advances.
    virtual double FrameDelta() = 0;
    // Presents what was drawn and waits for the frame cap, if any.
    virtual void EndFrame() {}
    virtual bool rendersFrames() const { return false; }
    // Writes the last rendered frame as PNG; false if nothing was rendered or the write failed.
    virtual bool SaveScreenshot(const std::string& path) { return false; }
};
