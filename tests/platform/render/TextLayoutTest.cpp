/*
 * Checks how marked-up text becomes positioned quads, and the two sources those quads draw from:
 * the glyph atlas and the sprite library. Text is parsed into runs, laid out in a rectangle, and
 * the resulting quads, line count and width are compared with what the alignment, wrapping and
 * markup call for. Layout space has y growing downward, so a second line has the larger y. The
 * layout tests are skipped when no font can be loaded, while the sprite library test needs no font
 * and runs regardless. That library is shared state, so its test resets it before and after.
 */
#include <gtest/gtest.h>

#include "platform/render/FontAtlas.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/RichText.h"

namespace {
// The size goes both to the parser and to the style, so the runs and the layout agree on it. By
// default the text is centred and stays on one line.
TextLayout::Result Lay(const std::string& text, const UiRect& rect,
                       Label::Alignment a = Label::Alignment::Center, bool wrap = false, float size = 20.0f) {
    TextLayout::Style style;
    style.pixelSize = size;
    style.alignment = a;
    style.wrap = wrap;
    return TextLayout::Layout(RichText::Parse(text, size), rect, style);
}

// Grows a box from inverted extremes, so the first quad replaces both corners. With no quads the
// result would be inside out, which is why callers assert the quad count first.
UiRect Bounds(const TextLayout::Result& r) {
    Vector2 lo(1e9f), hi(-1e9f);
    for (const auto& q : r.quads) {
        lo = glm::min(lo, q.rect.min());
        hi = glm::max(hi, q.rect.max());
    }
    return UiRect::MinMax(lo, hi);
}

class TextLayoutTest : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so the tests can use the font
    // without checking it again.
    void SetUp() override {
        if (!FontLibrary::Current().Get(false, 20.0f)) GTEST_SKIP() << "DejaVu fonts are not installed";
    }
};

TEST_F(TextLayoutTest, AlignsTheBlockInItsRectangle) {
    // The right edge is at 100 + 400 = 500 and the bottom at 50 + 200 = 250.
    const UiRect box(100, 50, 400, 200);
    struct Case {
        Label::Alignment a;
        int horizontal;  // -1 left, 0 centre, 1 right
        int vertical;    // -1 top, 0 middle, 1 bottom
    };
    using A = Label::Alignment;
    for (const Case& c : {Case{A::TopLeft, -1, -1}, Case{A::Top, 0, -1}, Case{A::TopRight, 1, -1},
                          Case{A::Left, -1, 0}, Case{A::Center, 0, 0}, Case{A::Right, 1, 0},
                          Case{A::BottomLeft, -1, 1}, Case{A::Bottom, 0, 1}, Case{A::BottomRight, 1, 1}}) {
        const auto r = Lay("Haul", box, c.a);
        ASSERT_EQ(r.quads.size(), 4u);
        const UiRect b = Bounds(r);
        const float slack = 4.0f;  // glyph side bearings and the space above capitals
        // The edge (or centre) of the text that the alignment names, against the box's.
        const float textX = c.horizontal < 0 ? b.x : c.horizontal > 0 ? b.x + b.width : b.center().x;
        const float boxX = c.horizontal < 0 ? box.x : c.horizontal > 0 ? box.x + box.width : box.center().x;
        const float textY = c.vertical < 0 ? b.y : c.vertical > 0 ? b.y + b.height : b.center().y;
        const float boxY = c.vertical < 0 ? box.y : c.vertical > 0 ? box.y + box.height : box.center().y;
        EXPECT_NEAR(textX, boxX, slack) << static_cast<int>(c.a);
        // Top and bottom get twice the slack because the quads bound the ink of the letters, not
        // the full line: room above the capitals and for descenders counts against them.
        EXPECT_NEAR(textY, boxY, c.vertical == 0 ? 4.0f : 8.0f) << static_cast<int>(c.a);
    }
}

// Each glyph's texture box is its quad's size in texels, and holds the glyph's coverage, at every
// size; the atlas ends below its last row of glyphs instead of filling out the square.
TEST_F(TextLayoutTest, EachGlyphsBoxInTheAtlasHoldsItAtItsSize) {
    // Bold glyphs are checked at a small, a medium and a large size, since an atlas is asked for
    // by size.
    for (const float size : {12.0f, 40.0f, 90.0f}) {
        SCOPED_TRACE(size);
        const FontAtlas* atlas = FontLibrary::Current().Get(true, size);
        ASSERT_NE(atlas, nullptr);
        EXPECT_LT(atlas->height(), atlas->width()) << "trimmed to the packed rows";
        // Coverage holds one value per texel, row after row, which the indexing below relies on.
        ASSERT_EQ(atlas->coverage().size(), static_cast<size_t>(atlas->width()) * atlas->height());
        const float w = static_cast<float>(atlas->width()), h = static_cast<float>(atlas->height());
        for (const char c : std::string("AMWgj@?")) {
            SCOPED_TRACE(c);
            const FontAtlas::Glyph& g = atlas->Find(static_cast<uint32_t>(c));
            // Texture coordinates are fractions of the atlas, so they are scaled back to texels
            // before being compared with the quad's size in pixels.
            EXPECT_NEAR((g.u1 - g.u0) * w, g.x1 - g.x0, 0.01f);
            EXPECT_NEAR((g.v1 - g.v0) * h, g.y1 - g.y0, 0.01f);
            // The loop below would read rows past the end of the coverage if the box ran off the
            // bottom, so this one stops the test.
            ASSERT_LE(g.v1, 1.0f);
            size_t covered = 0, area = 0;
            for (int y = static_cast<int>(g.v0 * h); y < static_cast<int>(g.v1 * h); ++y)
                for (int x = static_cast<int>(g.u0 * w); x < static_cast<int>(g.u1 * w); ++x, ++area)
                    covered += atlas->coverage()[static_cast<size_t>(y) * atlas->width() + x] > 128 ? 1 : 0;
            // More than a sixth of the box must be over half covered. A box of 10 by 20 texels has
            // an area of 200, so it needs at least 34 such texels, as 34 * 6 = 204.
            EXPECT_GT(covered * 6, area) << "the glyph's ink lies in its box";
        }
    }
}

TEST_F(TextLayoutTest, LineBreaksStackLinesAndSpacesDrawNothing) {
    const auto one = Lay("A B", UiRect(0, 0, 500, 500), Label::Alignment::TopLeft);
    EXPECT_EQ(one.quads.size(), 2u) << "the space has no quad";
    EXPECT_EQ(one.lines, 1);
    // A newline character and a br tag must give the same two lines.
    for (const std::string text : {"A\nB", "A<br>B"}) {
        const auto two = Lay(text, UiRect(0, 0, 500, 500), Label::Alignment::TopLeft);
        ASSERT_EQ(two.quads.size(), 2u) << text;
        EXPECT_EQ(two.lines, 2) << text;
        // Both letters are capitals with the same space above them, so the distance between their
        // tops is the line height.
        EXPECT_NEAR(two.quads[1].rect.y - two.quads[0].rect.y,
                    FontLibrary::Current().Get(false, 20)->lineHeight(), 1.0f);
        EXPECT_NEAR(two.quads[1].rect.x, two.quads[0].rect.x, 2.0f) << "both lines start at the left edge";
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesToTheWidthAndOnlyWhenAsked) {
    const std::string text = "loading timber at the sawmill takes a while";
    const auto unwrapped = Lay(text, UiRect(0, 0, 120, 400), Label::Alignment::TopLeft, false);
    EXPECT_EQ(unwrapped.lines, 1);
    const auto wrapped = Lay(text, UiRect(0, 0, 120, 400), Label::Alignment::TopLeft, true);
    // The width of 120 is far too small for the sentence, so at least three lines are expected.
    EXPECT_GT(wrapped.lines, 2);
    EXPECT_LE(wrapped.width, 120.0f);
    // Spaces make no quads, so breaking a line at one leaves the count unchanged.
    EXPECT_EQ(wrapped.quads.size(), unwrapped.quads.size()) << "every letter is still drawn";
    // The two extra pixels allow for ink that leans slightly past a glyph's advance, which the
    // line width does not count.
    for (const auto& q : wrapped.quads) EXPECT_LE(q.rect.x + q.rect.width, 122.0f);
    // A word longer than the line is broken where it reaches the edge rather than overflowing.
    const auto long_word =
        Lay("abcdefghijklmnopqrstuvwxyz", UiRect(0, 0, 60, 400), Label::Alignment::TopLeft, true);
    EXPECT_GT(long_word.lines, 1);
    EXPECT_LE(long_word.width, 60.0f);
}

TEST_F(TextLayoutTest, SpritesComeFromTheirSetsAndColoursFromTheRuns) {
    TextLayout::Style style;
    style.pixelSize = 20;
    // The half alpha belongs to the label, while the red comes from the run, so the last quad
    // shows how the two combine.
    style.color = Color(1, 1, 1, 0.5f);
    const auto r = TextLayout::Layout(
        RichText::Parse(
            R"(<sprite=0> <sprite="storage" index=0> <sprite=1> <sprite=9> <color=#ff0000>x</color>)", 20),
        UiRect(0, 0, 800, 100), style);
    std::vector<std::string> sprites;
    // A quad without a font is a sprite. One that names no known sprite still gets a quad, with an
    // empty name, so the list has four entries.
    for (const auto& q : r.quads)
        if (!q.font) sprites.push_back(q.sprite);
    EXPECT_EQ(sprites, (std::vector<std::string>{"coin", "storage", "skip", ""}))
        << "index 9 of the default set is none";
    // The letter is last in the text, so its quad is the last one.
    const auto& x = r.quads.back();
    ASSERT_NE(x.font, nullptr);
    EXPECT_FLOAT_EQ(x.color.r, 1.0f);
    EXPECT_FLOAT_EQ(x.color.g, 0.0f);
    EXPECT_FLOAT_EQ(x.color.a, 0.5f) << "the label's alpha fades coloured runs too";
    for (const auto& q : r.quads) {
        if (!q.font) {
            EXPECT_NEAR(q.rect.height, 20.0f, 1e-3f) << "sprites are one em high";
        }
    }
}

TEST_F(TextLayoutTest, BoldIsWiderItalicLeansAndUnknownCharactersShowAQuestionMark) {
    const auto plain = Lay("MARKET", UiRect(0, 0, 800, 100));
    const auto bold = Lay("<b>MARKET</b>", UiRect(0, 0, 800, 100));
    EXPECT_GT(bold.width, plain.width);
    const auto italic = Lay("<i>I</i>", UiRect(0, 0, 800, 100));
    ASSERT_EQ(italic.quads.size(), 1u);
    EXPECT_GT(italic.quads[0].skew, 0.0f);
    const auto question = Lay("?", UiRect(0, 0, 800, 100));
    const auto unknown = Lay("\xe4\xb8\xad", UiRect(0, 0, 800, 100));  // a CJK character DejaVu Sans lacks
    ASSERT_EQ(unknown.quads.size(), 1u);
    // Equal texture coordinates mean that both quads show the same glyph of the atlas.
    EXPECT_FLOAT_EQ(unknown.quads[0].u0, question.quads[0].u0);
    // The literal is split because a hex escape takes in as many hex digits as follow, and b is
    // one of them.
    const auto broken =
        Lay("a\xff"
            "b",
            UiRect(0, 0, 800, 100));  // a stray byte is one unknown character
    EXPECT_EQ(broken.quads.size(), 3u);
    // Two bytes and then three bytes must decode to one character each, and neither may fall back
    // to the question mark.
    const auto accents = Lay("\xc3\xa9\xe2\x82\xac", UiRect(0, 0, 800, 100));  // é €
    ASSERT_EQ(accents.quads.size(), 2u);
    EXPECT_NE(accents.quads[0].u0, question.quads[0].u0);
    EXPECT_NE(accents.quads[1].u0, question.quads[0].u0);
}

TEST(SpriteLibraryTest, SetsIndexSpritesAndPicturesCanBeAdded) {
    SpriteLibrary::ResetForTests();
    auto& lib = SpriteLibrary::Current();
    EXPECT_EQ(lib.SpriteInSet("", 0), "coin");
    EXPECT_EQ(lib.SpriteInSet("coin", 0), "coin") << "a sprite's own name is a set of one";
    // An index past the end of a set gives an empty name, as does an unknown set.
    EXPECT_EQ(lib.SpriteInSet("coin", 1), "");
    EXPECT_EQ(lib.SpriteInSet("nothing", 0), "");
    const uint64_t before = lib.version();
    // Pixels are four bytes each, so a 2 by 1 picture needs 2 * 1 * 4 = 8 bytes. A 4 by 4 one
    // needs 64, so the three given further down are refused.
    lib.Register("logs", SpriteLibrary::Picture{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}});
    EXPECT_GT(lib.version(), before);
    ASSERT_NE(lib.Find("logs"), nullptr);
    lib.Register("broken", SpriteLibrary::Picture{4, 4, {1, 2, 3}});  // too few pixels: refused
    EXPECT_EQ(lib.Find("broken"), nullptr);
    lib.RegisterSet("resources", {"logs", "coin"});
    EXPECT_EQ(lib.SpriteInSet("resources", 0), "logs");
    // The coin is gold in the middle and clear in the corners.
    const auto* coin = lib.Find("coin");
    ASSERT_NE(coin, nullptr);
    // Half way down and a quarter of the way across. In a 64 by 64 picture this would be pixel 32
    // * 64 + 16 = 2064, which starts at byte 8256.
    const uint8_t* mid =
        &coin->rgba[(static_cast<size_t>(coin->height / 2) * coin->width + coin->width / 4) * 4];
    EXPECT_GT(mid[0], 180);
    EXPECT_GT(mid[1], 120);
    EXPECT_LT(mid[2], 100);
    // Byte 3 is the alpha of the first pixel, which is a corner.
    EXPECT_EQ(coin->rgba[3], 0);
    SpriteLibrary::ResetForTests();
    EXPECT_EQ(lib.Find("logs"), nullptr);
}
}  // namespace
