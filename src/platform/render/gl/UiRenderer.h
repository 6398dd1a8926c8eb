#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/gl/ShaderProgram.h"
#include "platform/ui/Color.h"
#include "platform/ui/UiRect.h"

struct UiDrawItem;

// Draws the interface model (UiTree::DrawList) over the frame at full resolution: images as
// quads (sprite, tint, horizontal fill, button tints), labels as glyph and sprite quads, batched
// by texture and clip rectangle and blended in draw order. Needs the GL context that made it;
// main thread only.
class UiRenderer {
public:
    struct Stats {
        int quads = 0;
        int batches = 0;
        int looseTextures = 0;  // large pictures with a texture of their own, alive after the frame
    };
    // Pictures wider or taller than this get a texture of their own instead of a place in the
    // shared atlas (see PackSprites).
    static constexpr int kLooseSide = 256;
    // A loose picture's texture goes when it has not been drawn for this many frames.
    static constexpr uint64_t kLooseKeepFrames = 120;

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
        GLuint texture;  // the sprites' atlas, a loose picture's texture or the glyphs' atlas
        bool text;       // glyphs: drawn with the coverage program
        bool blend;      // false for a run of opaque quads: no read-back of what lies under them
        bool clipped;
        UiRect clip;
        size_t first, count;
    };
    struct SpriteRegion {
        float u0, v0, u1, v1;
        bool opaque = false;  // every texel has full alpha
        bool loose = false;   // the whole of its own texture (see LooseTexture), not in the atlas
    };
    struct LooseTexture {
        GLuint texture = 0;
        uint64_t stamp = 0;     // the library's stamp of the picture it holds
        uint64_t lastUse = 0;   // the frame it was last drawn in
        bool opaque = false;
    };
    void PackSprites();
    void Draw(const std::vector<UiDrawItem>& items, int width, int height);
    // The texture and region to draw the named sprite with; false for an unknown name.
    bool Sprite(const std::string& name, GLuint* texture, SpriteRegion* region);
    void ReleaseUnusedLooseTextures();
    GLuint FontTexture(const class FontAtlas* atlas);
    // `texture` is the sprite atlas, a loose picture's texture, or (with `text`) a glyph atlas.
    void Quad(GLuint texture, bool text, const UiRect& rect, float u0, float v0, float u1, float v1,
              const Color& color, bool clipped, const UiRect& clip, float skew = 0.0f, bool opaque = false);

    ShaderProgram program_;      // sprites and plain colour
    ShaderProgram textProgram_;  // glyphs: the font atlas's coverage in alpha
    GLuint vao_ = 0, vbo_ = 0;
    GLuint spriteTexture_ = 0;
    uint64_t spriteVersion_ = 0;
    uint64_t spriteLayout_ = 0;  // the library's layoutVersion the atlas was packed for
    int spriteWidth_ = 0, spriteHeight_ = 0;
    std::unordered_map<std::string, SpriteRegion> regions_;
    std::unordered_map<std::string, LooseTexture> loose_;
    uint64_t frame_ = 0;
    SpriteRegion white_{0, 0, 0, 0};
    std::unordered_map<uint64_t, GLuint> fontTextures_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<std::string> warned_;
    Stats stats_;
};
