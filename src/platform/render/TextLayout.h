#pragma once
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiRect.h"

class FontAtlas;

// Places a label's rich-text runs in a rectangle: glyph and sprite quads left to right, a new
// line at each line break (and, with wrapping, before a word that would cross the right edge),
// each line aligned within the rectangle and the block of lines aligned vertically. Pixels are
// the rectangle's (screen pixels, y down). Plain computation; fonts come from FontLibrary.
class TextLayout {
public:
    struct Quad {
        UiRect rect;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        Color color;
        const FontAtlas* font = nullptr;  // a glyph of this atlas, or else a sprite
        std::string sprite;               // the sprite's name (empty: unknown, drawn as nothing)
        float skew = 0.0f;                // italics: the top edge moves right by this many pixels
    };
    struct Result {
        std::vector<Quad> quads;
        float width = 0.0f;   // the widest line
        float height = 0.0f;  // all lines
        int lines = 0;
    };

    struct Style {
        float pixelSize = 36.0f;  // the label's font size in screen pixels
        Color color;
        Label::Alignment alignment = Label::Alignment::Center;
        bool wrap = false;
        std::string spriteAsset;  // the label's default sprite set
    };

    static Result Layout(const std::vector<TextRun>& runs, const UiRect& rect, const Style& style);
};
