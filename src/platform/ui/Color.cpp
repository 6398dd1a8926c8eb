/*
 * Turns colour text into a Color: text without a leading '#' is lower-cased and must equal a name
 * in the table, while text with one must be all hex digits, their number choosing the layout.
 */
#include "platform/ui/Color.h"

#include <array>
#include <cctype>
#include <string>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return 10 + c - 'a';
    return -1;
}

struct Named {
    std::string_view name;
    Color color;
};

// The names rich text accepts in <color=...>.
constexpr std::array<Named, 10> kNamed{{
    {"black", Color::Rgba32(0, 0, 0)},
    {"blue", Color::Rgba32(0, 0, 255)},
    {"green", Color::Rgba32(0, 255, 0)},
    {"orange", Color::Rgba32(255, 128, 0)},
    {"purple", Color::Rgba32(160, 32, 240)},
    {"red", Color::Rgba32(255, 0, 0)},
    {"white", Color::Rgba32(255, 255, 255)},
    {"yellow", Color::Rgba32(255, 255, 0)},
    {"grey", Color::Rgba32(128, 128, 128)},
    {"gray", Color::Rgba32(128, 128, 128)},
}};

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] != '#') {
        std::string lower(text);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& n : kNamed)
            if (n.name == lower) return n.color;
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    // Checking the digits first keeps HexDigit's -1 out of the arithmetic below.
    for (char c : hex)
        if (HexDigit(c) < 0) return std::nullopt;
    auto pair = [&](size_t i) { return HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]); };
    // A single digit stands for itself doubled: 17 * d is 16 * d + d, so "f" gives 255 and "8"
    // gives 136, as "ff" and "88" would.
    auto single = [&](size_t i) { return HexDigit(hex[i]) * 17; };
    switch (hex.size()) {
        case 3:
            return Rgba32(single(0), single(1), single(2));
        case 4:
            return Rgba32(single(0), single(1), single(2), single(3));
        case 6:
            return Rgba32(pair(0), pair(2), pair(4));
        case 8:
            return Rgba32(pair(0), pair(2), pair(4), pair(6));
        default:
            return std::nullopt;
    }
}
