/*
 * Compares the run list the markup parser returns with lists built by hand, then covers size
 * scaling, plain-text extraction and colour strings. The helpers build expected runs, a table
 * pairs them with inputs, and one parameterised test walks that table. The last test follows the
 * same markup through a label, where setting text, colour or the rich-text switch decides what the
 * label stores and shows.
 */
#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "platform/ui/RichText.h"

namespace {

// Leaves kind at its default, so expected text rows count on a fresh TextRun being a text run.
TextRun Text(std::string s, bool bold = false, std::optional<Color> color = std::nullopt) {
    TextRun r;
    r.text = std::move(s);
    r.bold = bold;
    r.color = color;
    return r;
}
// An empty asset and index 0 are also what the table expects when a tag names neither, as in the
// name-only skip row.
TextRun Sprite(std::string asset, int index, std::string name = {}) {
    TextRun r;
    r.kind = TextRun::Kind::Sprite;
    r.spriteAsset = std::move(asset);
    r.spriteIndex = index;
    r.spriteName = std::move(name);
    return r;
}
TextRun Break() {
    TextRun r;
    r.kind = TextRun::Kind::LineBreak;
    return r;
}

struct ParseCase {
    const char* input;
    std::vector<TextRun> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ParseCase's namespace.
// Without it a failing case would be listed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.input << '"';
}

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, Runs) {
    const auto& c = GetParam();
    EXPECT_EQ(RichText::Parse(c.input), c.expected) << c.input;
}

const Color kRed = Color::Rgba32(255, 0, 0);
// Hex 2E, CC and 71 are 46, 204 and 113, so this is what the #2ECC71 rows must yield.
const Color kGreen = Color::Rgba32(46, 204, 113);

// Colours nest: in the a, b, c, d row the first closing tag returns to red for c, and the second
// leaves d with no colour. An unclosed colour runs to the end of the input. Tags that cannot be
// understood stay as literal text in one run, but a stray closing colour tag vanishes and its
// neighbours join as "strayend". In #FF000080 the last pair is alpha, hex 80 = 128.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParse,
    ::testing::Values(
        ParseCase{"1,500 <sprite=0>", {Text("1,500 "), Sprite("", 0)}},
        ParseCase{"<sprite=\"coin\" index=0> 20", {Sprite("coin", 0), Text(" 20")}},
        ParseCase{"<sprite=\"icons\" index=3>", {Sprite("icons", 3)}},
        ParseCase{"<sprite name=\"skip\">", {Sprite("", 0, "skip")}},
        ParseCase{"<sprite=2><sprite=7>", {Sprite("", 2), Sprite("", 7)}},
        ParseCase{"a<b>bold</b>c", {Text("a"), Text("bold", true), Text("c")}},
        ParseCase{"<color=#2ECC71>up</color> down", {Text("up", false, kGreen), Text(" down")}},
        ParseCase{"<color=red>x</color>", {Text("x", false, kRed)}},
        ParseCase{"<color=\"red\">x", {Text("x", false, kRed)}},
        ParseCase{"<color=#FF000080>x", {Text("x", false, Color::Rgba32(255, 0, 0, 128))}},
        ParseCase{"<color=red>a<color=#2ECC71>b</color>c</color>d",
                  {Text("a", false, kRed), Text("b", false, kGreen), Text("c", false, kRed), Text("d")}},
        ParseCase{"<b><color=red>x</color></b>", {Text("x", true, kRed)}},
        ParseCase{"one\ntwo<br>three", {Text("one"), Break(), Text("two"), Break(), Text("three")}},
        ParseCase{"a < b", {Text("a < b")}}, ParseCase{"x <unknown> y", {Text("x <unknown> y")}},
        ParseCase{"<color=notacolour>x", {Text("<color=notacolour>x")}},
        ParseCase{"<sprite>", {Text("<sprite>")}},
        ParseCase{"<sprite=\"coin\" index=x>", {Text("<sprite=\"coin\" index=x>")}},
        ParseCase{"open <b", {Text("open <b")}}, ParseCase{"stray</color>end", {Text("strayend")}},
        ParseCase{"", {}}));

TEST(RichText, SizeTagsScaleRelativeToTheFontSize) {
    // The second argument is the font size that absolute sizes are divided by: 72 / 36 = 2. A
    // percentage needs no such base, so 50% is 0.5.
    const auto runs = RichText::Parse("<size=72>big</size><size=50%>small</size>", 36.0f);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].sizeScale, 2.0f);
    EXPECT_FLOAT_EQ(runs[1].sizeScale, 0.5f);
}

TEST(RichText, PlainTextDropsTagsAndSprites) {
    // A line break becomes a newline, while the sprite adds no character at all.
    EXPECT_EQ(RichText::PlainText(RichText::Parse("<b>Hi</b>.<br><sprite=0>12,500")), "Hi.\n12,500");
}

TEST(ColorParse, Forms) {
    EXPECT_EQ(Color::Parse("#fff"), Color::White());
    EXPECT_EQ(Color::Parse("#FF3700"), Color::Rgba32(255, 55, 0));
    EXPECT_EQ(Color::Parse("White"), Color::White());
    EXPECT_EQ(Color::Parse("#12345"), std::nullopt);
    EXPECT_EQ(Color::Parse("#GG0000"), std::nullopt);
    EXPECT_EQ(Color::Parse(""), std::nullopt);
}

TEST_F(UiTest, LabelParsesWhenTextIsSetAndColourAppliesToPlainRuns) {
    GameObject* root = UiFactory::Canvas("Canvas");
    Label* label = UiFactory::Label(root, "coins", "0 <sprite=0>");
    // Only growth of the counter is compared, so the test does not depend on how many versions
    // building the label used up.
    const uint64_t before = label->version();
    label->SetText("1,500 <sprite=0>");
    EXPECT_GT(label->version(), before);
    const uint64_t after = label->version();
    label->SetText("1,500 <sprite=0>");  // the same text again costs nothing
    EXPECT_EQ(label->version(), after);
    EXPECT_EQ(label->text(), "1,500 <sprite=0>");
    // The sprite is left out, but the space typed before it is kept.
    EXPECT_EQ(label->visibleText(), "1,500 ");
    ASSERT_EQ(label->runs().size(), 2u);
    EXPECT_EQ(label->runs()[1].kind, TextRun::Kind::Sprite);
    label->SetColor(Color::Rgba32(255, 55, 0));
    EXPECT_EQ(label->color(), Color::Rgba32(255, 55, 0));
    EXPECT_FALSE(label->runs()[0].color.has_value());  // drawn in the label's colour

    // No new SetText is needed: the visible text is worked out again from the stored string, tag
    // included.
    label->SetRichText(false);
    EXPECT_EQ(label->visibleText(), "1,500 <sprite=0>");
}

}  // namespace
