#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/runtime/Math.h"

// A colour with alpha, each channel 0..1 (the UI's colours; convert with ToVector4 for GL).
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    // 0..255 channels, as colours are usually written down: Color::Rgba32(46, 204, 113, 255).
    static constexpr Color Rgba32(int red, int green, int blue, int alpha = 255) {
        return Color(red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f);
    }
    static constexpr Color White() { return Color(1, 1, 1, 1); }
    static constexpr Color Black() { return Color(0, 0, 0, 1); }
    static constexpr Color Clear() { return Color(0, 0, 0, 0); }

    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a name ("red", "white", ...); nullopt otherwise.
    static std::optional<Color> Parse(std::string_view text);

    Vector4 ToVector4() const { return Vector4(r, g, b, a); }
    bool operator==(const Color&) const = default;
};
