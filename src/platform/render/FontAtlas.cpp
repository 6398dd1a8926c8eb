/*
 * Bakes a fixed set of characters from a TrueType font into a coverage bitmap with stb_truetype,
 * and caches the results by pixel size and weight. FontLibrary::Get looks in the cache first; on a
 * miss it loads the font file through Data, bakes an atlas and may evict an old one. The library
 * owns the atlases, so a pointer from Get can die at a later miss in another frame or when
 * SetFontFiles clears the cache.
 */
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "platform/log/EngineLog.h"

namespace {
// Ids are not reused, so an atlas allocated at a freed one's address can still be told apart.
std::atomic<uint64_t> nextAtlasId{1};
struct Range {
    int first, count;
};
// First code point and count: {32, 95} covers 32 to 126. It must keep including '?', because Bake
// looks that glyph up with at(), which throws if it is absent.
constexpr Range kRanges[] = {{32, 95},    {160, 96},   {0x2013, 2}, {0x2018, 2}, {0x201C, 2},
                             {0x2022, 1}, {0x2026, 1}, {0x20AC, 1}, {0x2190, 4}, {0x2713, 1}};
}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::vector<uint8_t>& ttf, float pixelHeight) {
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return nullptr;
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->id_ = nextAtlasId++;
    atlas->pixelHeight_ = pixelHeight;
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascent_ = static_cast<float>(ascent) * scale;
    // stb gives the descent as a negative number; it is stored as a positive distance below the
    // baseline.
    atlas->descent_ = -static_cast<float>(descent) * scale;
    atlas->lineGap_ = static_cast<float>(gap) * scale;

    int glyphCount = 0;
    for (const Range& r : kRanges) glyphCount += r.count;
    // Square atlas large enough for every glyph cell with padding, in powers of two.
    const float cell = pixelHeight + 2.0f;
    // For 30 pixels the cell is 32, and 205 glyphs need about 157,440 pixels, so the side grows
    // from 64 to 512.
    int side = 64;
    while (static_cast<float>(side) * static_cast<float>(side) <
           cell * cell * 0.75f * static_cast<float>(glyphCount))
        side *= 2;
    // The area is an estimate, so a failed pack starts over with fresh buffers at twice the side.
    // At 4096 the result is accepted even if packing was incomplete.
    for (;; side *= 2) {
        atlas->width_ = atlas->height_ = side;
        atlas->coverage_.assign(static_cast<size_t>(side) * side, 0);
        std::vector<stbtt_pack_range> ranges;
        std::vector<std::vector<stbtt_packedchar>> packed;
        for (const Range& r : kRanges) packed.emplace_back(static_cast<size_t>(r.count));
        for (size_t i = 0; i < std::size(kRanges); ++i) {
            stbtt_pack_range pr{};
            pr.font_size = pixelHeight;
            pr.first_unicode_codepoint_in_range = kRanges[i].first;
            pr.num_chars = kRanges[i].count;
            // stb writes the glyph boxes through this pointer, so packed has to stay alive and
            // unresized until they are read below.
            pr.chardata_for_range = packed[i].data();
            ranges.push_back(pr);
        }
        stbtt_pack_context pc;
        // Stride 0 means tightly packed rows, and the one pixel of padding keeps filtered sampling
        // from picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&pc, atlas->coverage_.data(), side, side, 0, 1, nullptr)) return nullptr;
        const bool ok =
            stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size())) != 0;
        stbtt_PackEnd(&pc);
        if (!ok && side < 4096) continue;
        // Only as tall as the packed glyphs reach: the square is sized for the worst case, and
        // most of its lower half would be memory that holds nothing, here and on the GPU.
        int used = 1;
        for (const auto& range : packed)
            for (const stbtt_packedchar& c : range) used = std::max(used, static_cast<int>(c.y1) + 1);
        atlas->height_ = std::min(side, used);
        // The row width is unchanged, so shrinking the buffer only cuts rows off the bottom and
        // the packed glyphs stay in place.
        atlas->coverage_.resize(static_cast<size_t>(side) * atlas->height_);
        atlas->coverage_.shrink_to_fit();
        const float height = static_cast<float>(atlas->height_);
        for (size_t i = 0; i < std::size(kRanges); ++i)
            for (int k = 0; k < kRanges[i].count; ++k) {
                const stbtt_packedchar& c = packed[i][static_cast<size_t>(k)];
                Glyph g;
                // Pixel offsets from the pen position on the baseline, with y growing downwards,
                // so the top of a letter is usually negative.
                g.x0 = c.xoff;
                g.y0 = c.yoff;
                g.x1 = c.xoff2;
                g.y1 = c.yoff2;
                g.u0 = static_cast<float>(c.x0) / static_cast<float>(side);
                // Divided by the trimmed height, not the side: in a 512 wide atlas cut to 300
                // rows, y0 = 150 gives 0.5.
                g.v0 = static_cast<float>(c.y0) / height;
                g.u1 = static_cast<float>(c.x1) / static_cast<float>(side);
                g.v1 = static_cast<float>(c.y1) / height;
                g.advance = c.xadvance;
                atlas->glyphs_[static_cast<uint32_t>(kRanges[i].first + k)] = g;
            }
        break;
    }
    atlas->fallback_ = atlas->glyphs_.at('?');
    return atlas;
}

// A character outside the baked ranges gets the '?' glyph; the reference is valid as long as the
// atlas.
const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? fallback_ : it->second;
}

FontLibrary& FontLibrary::Current() {
    static FontLibrary library;
    return library;
}

void FontLibrary::SetFontFiles(std::string regular, std::string bold) {
    files_[0] = std::move(regular);
    files_[1] = std::move(bold);
    for (int i = 0; i < 2; ++i) {
        data_[i].clear();
        tried_[i] = false;
    }
    // Cached atlases were baked from the previous files, so they go too, along with any pointers
    // Get has handed out.
    atlases_.clear();
}

std::vector<uint8_t>* FontLibrary::Data(bool bold) {
    const int i = bold ? 1 : 0;
    if (!tried_[i]) {
        // Set before reading, so a missing file costs one attempt and one warning until
        // SetFontFiles resets it.
        tried_[i] = true;
        // Read at its own size: the data stays for later bakes, and a vector grown byte by byte
        // would hold a third more than the file.
        std::ifstream in(files_[i], std::ios::binary | std::ios::ate);
        // The stream was opened at its end, so tellg gives the file size. A failed open or a
        // result of -1 skips the read and ends as a missing font.
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
        if (size > 0) {
            data_[i].resize(static_cast<size_t>(size));
            in.seekg(0);
            if (!in.read(reinterpret_cast<char*>(data_[i].data()), size)) data_[i].clear();
        }
        if (data_[i].empty()) EngineLog::Write(LogSeverity::Warning, "Font missing: " + files_[i]);
    }
    return data_[i].empty() ? nullptr : &data_[i];
}

const FontAtlas* FontLibrary::Get(bool bold, float pixelHeight) {
    const int px = std::clamp(static_cast<int>(std::lround(pixelHeight)), 6, 200);
    // Doubling leaves the lowest bit for the weight: 15.6 rounds to 16, giving key 32 for regular
    // and 33 for bold.
    const int key = px * 2 + (bold ? 1 : 0);
    ++clock_;
    if (auto it = atlases_.find(key); it != atlases_.end()) {
        it->second.lastUse = clock_;
        it->second.frame = frame_;
        return it->second.atlas.get();
    }
    std::vector<uint8_t>* data = Data(bold);
    if (!data) return nullptr;
    auto atlas = FontAtlas::Bake(*data, static_cast<float>(px));
    if (!atlas) return nullptr;
    if (atlases_.size() >= 24) {
        auto oldest = atlases_.end();
        // Picks the least recently used atlas, passing over those already requested in this frame
        // because their pointers may still be in use. If all were, none is evicted and the cache
        // grows past 24.
        for (auto it = atlases_.begin(); it != atlases_.end(); ++it)
            if (it->second.frame != frame_ &&
                (oldest == atlases_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest != atlases_.end()) atlases_.erase(oldest);
    }
    Entry& e = atlases_[key];
    e.atlas = std::move(atlas);
    e.lastUse = clock_;
    e.frame = frame_;
    return e.atlas.get();
}
