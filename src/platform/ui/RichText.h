#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Color.h"

// One piece of a parsed rich-text label, in reading order. The renderer lays the runs out left
// to right, starting a new line at each LineBreak.
struct TextRun {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string text;  // Text: UTF-8, tags removed
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // nullopt: the label's own colour
    float sizeScale = 1.0f;      // relative to the label's font size (<size=...>)
    // Sprite: an icon from a sprite set. `spriteAsset` empty means the label's default set;
    // `spriteName` empty means the icon is picked by `spriteIndex`.
    std::string spriteAsset;
    std::string spriteName;
    int spriteIndex = 0;

    bool operator==(const TextRun&) const = default;
};

// The label markup: <b>, <i>, <color=#RRGGBB> / <color=#RRGGBBAA> / <color=red> (closed by
// </color>, nesting allowed), <size=40> / <size=150%>, <br> and "\n" for line breaks, and sprites
// <sprite=0>, <sprite="coin" index=0>, <sprite name="coin">, <sprite index=2>. Anything that is
// not one of these tags (including an unclosed "<") is shown as it stands.
class RichText {
public:
    // `fontSize` resolves absolute <size=N> tags into scales.
    static std::vector<TextRun> Parse(std::string_view text, float fontSize = 36.0f);
    // The visible characters only: tags dropped, sprites dropped, line breaks as "\n".
    static std::string PlainText(const std::vector<TextRun>& runs);
};
