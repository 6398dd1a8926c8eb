#pragma once
#include "platform/runtime/Math.h"

// The size of the screen the interface is laid out for, in the pixels pointer positions are given
// in (window pixels for the desktop backend). Screen positions have their origin at the lower-left
// corner and y upwards; FromWindow converts a window position (origin top-left, y downwards, as
// SDL reports it). Headless runs keep the default 1920x1080, so there reference pixels and screen
// pixels are the same. Main thread only.
class UiScreen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static Vector2 size() { return Vector2(static_cast<float>(width_), static_cast<float>(height_)); }
    // Non-positive sizes (a minimised window) are ignored, so layout never divides by zero.
    static void SetSize(int width, int height) {
        if (width > 0 && height > 0) {
            width_ = width;
            height_ = height;
        }
    }
    static Vector2 FromWindow(float x, float y) { return Vector2(x, static_cast<float>(height_) - y); }
    // 0..1 across the screen, (0, 0) at the lower-left (camera drags, "viewport coordinates").
    static Vector2 ToViewport(Vector2 screen) { return screen / size(); }
    static void ResetForTests() { SetSize(kDefaultWidth, kDefaultHeight); }

    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
};
