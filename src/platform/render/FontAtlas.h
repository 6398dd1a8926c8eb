#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// One font baked at one pixel height into a coverage atlas (one byte per texel) by stb_truetype:
// printable ASCII, Latin-1 and a few signs (dashes, quotes, ellipsis, bullet, euro, arrows).
// Other characters draw as "?". Plain data, safe headless; the GL renderer uploads `coverage`.
class FontAtlas {
public:
    struct Glyph {
        float x0, y0, x1, y1;  // quad around the pen on the baseline, y down, in pixels
        float u0, v0, u1, v1;
        float advance;
    };

    // Null if the font data cannot be read.
    static std::unique_ptr<FontAtlas> Bake(const std::vector<uint8_t>& ttf, float pixelHeight);

    // The glyph of a code point, or that of "?".
    const Glyph& Find(uint32_t codepoint) const;
    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }    // above the baseline, positive
    float descent() const { return descent_; }  // below the baseline, positive
    float lineHeight() const { return ascent_ + descent_ + lineGap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& coverage() const { return coverage_; }
    uint64_t id() const { return id_; }

private:
    FontAtlas() = default;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    Glyph fallback_{};
    float pixelHeight_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> coverage_;
    uint64_t id_ = 0;
};

// DejaVu Sans and DejaVu Sans Bold, baked on first use at each whole pixel height asked for
// (about 24 bakes kept; the least recently used goes, never one used this frame). Main thread only.
class FontLibrary {
public:
    static FontLibrary& Current();
    // The atlas for a height (rounded to whole pixels, 6..200); null if the font files are missing.
    const FontAtlas* Get(bool bold, float pixelHeight);
    // Where the fonts are read from (defaults to the system's DejaVu folder).
    void SetFontFiles(std::string regular, std::string bold);
    // Atlases handed out since the last call stay alive until the next one (the renderer calls
    // it once per frame), so a frame never holds an evicted atlas.
    void NewFrame() { ++frame_; }

private:
    struct Entry {
        std::unique_ptr<FontAtlas> atlas;
        uint64_t lastUse = 0;
        uint64_t frame = 0;
    };
    std::vector<uint8_t>* Data(bool bold);
    std::string files_[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    std::vector<uint8_t> data_[2];
    bool tried_[2] = {false, false};
    std::unordered_map<int, Entry> atlases_;
    uint64_t clock_ = 0;
    uint64_t frame_ = 1;
};
