#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/gl/ShaderProgram.h"
#include "platform/ui/Color.h"
#include "platform/ui/UiRect.h"

// Draws the interface model (UiTree::DrawList) over the frame at full resolution: images as
// quads (sprite, tint, horizontal fill, button tints), labels as glyph and sprite quads, batched
// by texture and clip rectangle and blended in draw order. Needs the GL context that made it;
// main thread only.
class UiRenderer {
public:
    struct Stats {
        int quads = 0;
        int batches = 0;
    };

    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(std::string* error);
    // Draws into the bound framebuffer of `width` x `height` pixels; interface positions are in
    // UiScreen pixels, scaled by width / UiScreen::width() (high-density screens).
    void Render(int width, int height);
    const Stats& stats() const { return stats_; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    struct Batch {
        GLuint font;  // the glyphs' atlas, or 0 for a batch of sprites
        bool blend;   // false for a run of opaque quads: no read-back of what lies under them
        bool clipped;
        UiRect clip;
        size_t first, count;
    };
    struct SpriteRegion {
        float u0, v0, u1, v1;
        bool opaque = false;  // every texel has full alpha
    };
    void PackSprites();
    GLuint FontTexture(const class FontAtlas* atlas);
    // `font` is the glyph's atlas texture, or 0 for a sprite (or plain colour) quad.
    void Quad(GLuint font, const UiRect& rect, float u0, float v0, float u1, float v1, const Color& color,
              bool clipped, const UiRect& clip, float skew = 0.0f, bool opaque = false);

    ShaderProgram program_;      // sprites and plain colour
    ShaderProgram textProgram_;  // glyphs: the font atlas's coverage in alpha
    GLuint vao_ = 0, vbo_ = 0;
    GLuint spriteTexture_ = 0;
    uint64_t spriteVersion_ = 0;
    uint64_t spriteLayout_ = 0;  // the library's layoutVersion the atlas was packed for
    int spriteWidth_ = 0, spriteHeight_ = 0;
    std::unordered_map<std::string, SpriteRegion> regions_;
    SpriteRegion white_{0, 0, 0, 0};
    std::unordered_map<uint64_t, GLuint> fontTextures_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<std::string> warned_;
    Stats stats_;
};
