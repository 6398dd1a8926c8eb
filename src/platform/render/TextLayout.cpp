/*
 * Turns styled text runs into positioned quads for glyphs and sprites inside a rectangle whose y
 * grows downward. Layout first flattens the runs into pieces, then gathers these into lines,
 * wrapping at spaces. It then measures the lines, and finally places them by alignment and emits
 * the quads. Vertical placement needs the total height, so no quad can be made before every line
 * is measured.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontAtlas.h"
#include "platform/render/SpriteLibrary.h"

namespace {
// Decodes one UTF-8 sequence; malformed bytes come out as U+FFFD one byte at a time.
uint32_t NextCodepoint(const std::string& s, size_t* i) {
    // The caller must pass an index inside the string. Each path moves it forward by at least one
    // byte, which is what ends the caller's loop.
    const auto c = static_cast<unsigned char>(s[*i]);
    int extra = 0;
    uint32_t cp = c;
    if (c >= 0xF0 && c < 0xF8) {
        extra = 3;
        cp = c & 0x07;
    } else if (c >= 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if (c >= 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if (c >= 0x80) {
        ++*i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the string counts as malformed, so the loop below never
    // reads past the end.
    if (extra && *i + static_cast<size_t>(extra) >= s.size()) {
        ++*i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[*i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++*i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
        // 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    *i += static_cast<size_t>(extra) + 1;
    return cp;
}

// One glyph, sprite or line break. Breaks are used up while lines are built, so in a finished line
// a null glyph means a sprite. The font and glyph pointers are borrowed and have to stay valid
// until the quads are made.
struct Piece {
    const FontAtlas* font = nullptr;
    const FontAtlas::Glyph* glyph = nullptr;
    std::string sprite;
    float spriteSize = 0.0f;
    float advance = 0.0f;
    float ascent = 0.0f, descent = 0.0f, lineHeight = 0.0f;
    Color color;
    bool italic = false;
    bool space = false;
    bool lineBreak = false;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0.0f, ascent = 0.0f, descent = 0.0f, height = 0.0f;
};
}  // namespace

TextLayout::Result TextLayout::Layout(const std::vector<TextRun>& runs, const UiRect& rect,
                                      const Style& style) {
    Result result;
    std::vector<Piece> pieces;
    FontLibrary& fonts = FontLibrary::Current();
    // Supplies the height of lines that end up with no pieces to measure.
    const FontAtlas* base = fonts.Get(false, style.pixelSize);
    for (const TextRun& run : runs) {
        const float size = std::max(style.pixelSize * run.sizeScale, 1.0f);
        const FontAtlas* font = fonts.Get(run.bold, size);
        Color color = run.color.value_or(style.color);
        color.a *= style.color.a;  // the label's own alpha fades coloured runs too
        // Handled before the font check, so a break still counts when its run has no font.
        if (run.kind == TextRun::Kind::LineBreak) {
            Piece p;
            p.lineBreak = true;
            p.font = font;
            pieces.push_back(p);
            continue;
        }
        if (!font) continue;
        if (run.kind == TextRun::Kind::Sprite) {
            Piece p;
            p.sprite =
                run.spriteName.empty()
                    ? SpriteLibrary::Current().SpriteInSet(
                          run.spriteAsset.empty() ? style.spriteAsset : run.spriteAsset, run.spriteIndex)
                    : run.spriteName;
            p.spriteSize = size;
            float aspect = 1.0f;
            if (const auto* pic = SpriteLibrary::Current().Find(p.sprite))
                aspect = static_cast<float>(pic->width) / static_cast<float>(pic->height);
            // The extra 8% is side padding, split evenly when the quad is placed. At size 20 a
            // square picture advances 21.6 and one twice as wide as high 41.6. An unknown picture
            // is laid out as a square.
            p.advance = size * aspect + size * 0.08f;
            // Sprites borrow the font's metrics, so an icon does not make its line taller than
            // text of the same size.
            p.ascent = font->ascent();
            p.descent = font->descent();
            p.lineHeight = font->lineHeight();
            p.color = Color(1, 1, 1, color.a);  // sprites keep their own colours
            pieces.push_back(p);
            continue;
        }
        for (size_t i = 0; i < run.text.size();) {
            const uint32_t cp = NextCodepoint(run.text, &i);
            if (cp == '\n') {
                Piece p;
                p.lineBreak = true;
                p.font = font;
                pieces.push_back(p);
                continue;
            }
            Piece p;
            p.font = font;
            // Tabs are drawn as a single space and, like spaces, are places where a line may wrap.
            p.glyph = &font->Find(cp == '\t' ? ' ' : cp);
            p.advance = p.glyph->advance;
            p.ascent = font->ascent();
            p.descent = font->descent();
            p.lineHeight = font->lineHeight();
            p.color = color;
            p.italic = run.italic;
            p.space = cp == ' ' || cp == '\t';
            pieces.push_back(p);
        }
    }

    // Break into lines.
    std::vector<Line> lines(1);
    // Trailing spaces are dropped so that they affect neither the measured width nor right and
    // centre alignment.
    auto finish = [&](Line& line) {
        while (!line.pieces.empty() && line.pieces.back().space) {
            line.width -= line.pieces.back().advance;
            line.pieces.pop_back();
        }
    };
    for (const Piece& p : pieces) {
        Line& line = lines.back();
        if (p.lineBreak) {
            // An empty line has no pieces to take its height from, so it uses the break's font.
            if (line.pieces.empty() && p.font) {
                line.ascent = std::max(line.ascent, p.font->ascent());
                line.descent = std::max(line.descent, p.font->descent());
                line.height = std::max(line.height, p.font->lineHeight());
            }
            finish(line);
            lines.emplace_back();
            continue;
        }
        // Spaces never trigger a wrap; they may hang over the edge and are trimmed later.
        // Requiring a non-empty line puts at least one piece on each wrapped line, even when the
        // rectangle is narrower than a glyph.
        if (style.wrap && !p.space && !line.pieces.empty() && line.width + p.advance > rect.width) {
            // Move the word being typed (after the last space) to a new line; a word longer
            // than the line breaks where it reaches the edge.
            size_t cut = line.pieces.size();
            while (cut > 0 && !line.pieces[cut - 1].space) --cut;
            // With advances of 10 and a width of 45, "ab cde" overflows at d: the cut falls after
            // the space, c moves to the next line, and the first line shrinks to "ab", 20 wide.
            // With no space in the line, next stays empty and only the current piece moves down.
            Line next;
            if (cut > 0) {
                next.pieces.assign(line.pieces.begin() + static_cast<ptrdiff_t>(cut), line.pieces.end());
                line.pieces.resize(cut);
            }
            finish(line);
            // The old width still counts the pieces moved away, so both lines are summed afresh.
            line.width = 0;
            for (const Piece& q : line.pieces) line.width += q.advance;
            for (const Piece& q : next.pieces) next.width += q.advance;
            lines.push_back(std::move(next));
        }
        // Fetched again because the push_back above may have reallocated the vector and left
        // `line` dangling.
        Line& target = lines.back();
        // This also applies after an explicit break; only the first line keeps its leading spaces
        // when wrapping is on.
        if (p.space && target.pieces.empty() && lines.size() > 1 && style.wrap) continue;  // no leading space
        target.pieces.push_back(p);
        target.width += p.advance;
    }
    finish(lines.back());
    for (Line& line : lines) {
        for (const Piece& p : line.pieces) {
            line.ascent = std::max(line.ascent, p.ascent);
            line.descent = std::max(line.descent, p.descent);
            line.height = std::max(line.height, p.lineHeight);
        }
        // Reached by a final empty line, by a line of nothing but spaces, and by empty input,
        // which still counts as one line.
        if (line.height == 0.0f && base) {
            line.ascent = base->ascent();
            line.descent = base->descent();
            line.height = base->lineHeight();
        }
        result.height += line.height;
        result.width = std::max(result.width, line.width);
    }
    result.lines = static_cast<int>(lines.size());

    using A = Label::Alignment;
    const A a = style.alignment;
    const bool top = a == A::TopLeft || a == A::Top || a == A::TopRight;
    const bool bottom = a == A::BottomLeft || a == A::Bottom || a == A::BottomRight;
    const bool left = a == A::TopLeft || a == A::Left || a == A::BottomLeft;
    const bool right = a == A::TopRight || a == A::Right || a == A::BottomRight;
    // Text taller than the rectangle is not clipped here: it spills downward, upward or equally
    // both ways, depending on the alignment.
    float y = top      ? rect.y
              : bottom ? rect.y + rect.height - result.height
                       : rect.y + (rect.height - result.height) * 0.5f;
    for (const Line& line : lines) {
        // Line height beyond ascent plus descent is split above and below: y 10, ascent 15,
        // descent 5 and height 24 give a baseline of 27. Only the baseline is rounded, not y, so
        // rounding errors do not add up over the lines.
        const float baseline =
            std::round(y + line.ascent + (line.height - line.ascent - line.descent) * 0.5f);
        float x = left    ? rect.x
                  : right ? rect.x + rect.width - line.width
                          : rect.x + (rect.width - line.width) * 0.5f;
        x = std::round(x);
        for (const Piece& p : line.pieces) {
            // Glyphs without width produce no quad, but x still moves on by their advance.
            if (p.glyph && !p.space && p.glyph->x1 > p.glyph->x0) {
                Quad q;
                q.rect = UiRect(x + p.glyph->x0, baseline + p.glyph->y0, p.glyph->x1 - p.glyph->x0,
                                p.glyph->y1 - p.glyph->y0);
                q.u0 = p.glyph->u0;
                q.v0 = p.glyph->v0;
                q.u1 = p.glyph->u1;
                q.v1 = p.glyph->v1;
                q.color = p.color;
                q.font = p.font;
                q.skew = p.italic ? q.rect.height * 0.2f : 0.0f;
                result.quads.push_back(q);
            } else if (!p.glyph) {
                // A sprite: one em high, centred on the digits' middle.
                Quad q;
                // Takes the padding off again: at size 20 a square sprite is 20 wide, starts 0.8
                // after x and spans from 17.2 above the baseline to 2.8 below it.
                const float w = p.advance - p.spriteSize * 0.08f;
                q.rect = UiRect(x + p.spriteSize * 0.04f, baseline - p.spriteSize * 0.86f, w, p.spriteSize);
                q.color = p.color;
                q.sprite = p.sprite;
                result.quads.push_back(q);
            }
            x += p.advance;
        }
        y += line.height;
    }
    return result;
}
