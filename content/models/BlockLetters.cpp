/*
 * Turns text into boxes by looking up a 5 x 7 cell pattern per character and merging neighbouring
 * lit cells of a row. Runs does the geometry and creates no objects; Build passes its result on to
 * make one visual box per run. Width and Runs share the same advance per character, which is what
 * keeps a word centred.
 */
#include "content/models/BlockLetters.h"

#include <array>

#include "content/templates/TemplateParts.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"

namespace BlockLetters {

namespace {

using Glyph = std::array<const char*, 7>;

// Rows from the top; '#' is a lit cell.
const Glyph& GlyphOf(char c) {
    // Indexed by c - 'A', so the entries must stay in alphabetical order without gaps. The tables
    // are static, so the returned reference stays valid after the call.
    static const std::array<Glyph, 26> letters = {{
        {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},  // A
        {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "},  // B
        {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"},  // C
        {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "},  // D
        {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"},  // E
        {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "},  // F
        {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"},  // G
        {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},  // H
        {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"},  // I
        {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "},  // J
        {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"},  // K
        {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"},  // L
        {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"},  // M
        {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"},  // N
        {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},  // O
        {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "},  // P
        {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"},  // Q
        {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"},  // R
        {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "},  // S
        {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "},  // T
        {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},  // U
        {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "},  // V
        {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"},  // W
        {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"},  // X
        {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "},  // Y
        {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"},  // Z
    }};
    // Arrows for road signs: left, right, straight on.
    static const Glyph left = {"  #  ", " #   ", "#####", "#####", " #   ", "  #  ", "     "};
    static const Glyph right = {"  #  ", "   # ", "#####", "#####", "   # ", "  #  ", "     "};
    static const Glyph up = {"  #  ", " ### ", "#####", " ### ", " ### ", " ### ", " ### "};
    static const Glyph blank = {"     ", "     ", "     ", "     ", "     ", "     ", "     "};
    if (c == '<') return left;
    if (c == '>') return right;
    if (c == '^') return up;
    // Lower-case letters and digits also end up as the blank, which makes no boxes but still takes
    // up a full advance.
    return c >= 'A' && c <= 'Z' ? letters[static_cast<size_t>(c - 'A')] : blank;
}

constexpr int kColumns = 5, kRows = 7, kAdvance = 6;  // one blank column between letters

}  // namespace

// The last letter has no gap after it, hence the -1: "AB" is 2 * 6 - 1 = 11 cells, or 1.1 m at a
// cell of 0.1. Without the test for empty text the result would be minus one cell.
float Width(const std::string& text, float cell) {
    return text.empty() ? 0.0f : (static_cast<float>(text.size()) * kAdvance - 1) * cell;
}

std::vector<Run> Runs(const std::string& text, const Vector3& centre, float cell) {
    // A reader on the -z side looking along +z has +x on the right: the word runs toward +x.
    std::vector<Run> runs;
    // Left and top are the outer edges of the word's grid; the rows are then counted down from
    // top, 3.5 cells above the centre.
    const float left = centre.x - Width(text, cell) * 0.5f;
    const float top = centre.y + kRows * cell * 0.5f;
    const float depth = cell * 0.6f;
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = GlyphOf(text[i]);
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns;) {
                // The loop header does not advance col; each path must do so itself, by one for a
                // dark cell or to the end of the run for a lit one.
                if (g[row][col] != '#') {
                    ++col;
                    continue;
                }
                // end is one past the run's last lit cell. The top row of 'H' gives two boxes one
                // cell wide, its middle row a single box of five.
                int end = col;
                while (end < kColumns && g[row][end] == '#') ++end;
                // For "AB" at cell 1 centred on 0, left is -5.5. The top row of 'B' starts at -5.5
                // + 6 = 0.5 and is 4 wide, so its box is centred at x = 2.5, y = 3.5 - 0.5 = 3.
                const float x0 = left + (static_cast<float>(i) * kAdvance + col) * cell;
                const float width = static_cast<float>(end - col) * cell;
                // Shifting by half the depth puts the back face at centre.z, so a caller can pass
                // the sign's surface and the letters stand out from it toward -z.
                runs.push_back({{x0 + width * 0.5f, top - (row + 0.5f) * cell, centre.z - depth * 0.5f},
                                {width, cell, depth}});
                col = end;
            }
    }
    return runs;
}

void Build(GameObject* parent, const std::string& text, const Vector3& centre, float cell,
           const MaterialPtr& material) {
    // Counts boxes over the whole text, not letters: a single 'H' makes 13, named Letter0 to
    // Letter12. Empty or blank text adds nothing to the parent.
    int n = 0;
    for (const Run& run : Runs(text, centre, cell)) {
        GameObject* box = TemplateParts::VisualBox(parent, "Letter" + std::to_string(n++), run.centre, run.size, material);
        box->GetComponent<MeshRenderer>()->SetStatic(true);
    }
}

}  // namespace BlockLetters
