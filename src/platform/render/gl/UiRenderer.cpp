/*
 * Turns the interface's draw list into textured triangles and draws them from one vertex upload
 * per frame. Render first brings the sprite atlas up to date, then Draw walks the items in order;
 * Quad appends six vertices for a visible rectangle and opens a batch when texture, program, clip
 * or blend state changes. The GL draw calls come afterwards, one per batch, so later items land on
 * top of earlier ones. Small sprites share the atlas, while large pictures and font atlases get
 * their own textures when first drawn. Init has to succeed before Render, because it makes the
 * programs and buffers Draw binds.
 */
#include "platform/render/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/log/EngineLog.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextLayout.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonTint.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/UiTree.h"

namespace {
// Positions arrive in framebuffer pixels from the top-left and are flipped here for clip space:
// (0, 0) becomes (-1, 1) and (uScreen.x, uScreen.y) becomes (1, -1).
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
// Compiled twice from this one source. With TEXT defined, the texture gives only alpha and the
// vertex colour gives the hue; without it, the texel and the tint are multiplied in all four
// channels.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
// Sprites and glyphs are two programs, so a pixel takes one texture lookup and no branch: on
// llvmpipe a per-quad choice ran both lookups for every pixel of every panel, and even a
// branch on a uniform made the sprites' pixels cost about a fifth more.
#ifdef TEXT
uniform sampler2D uFont;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).a); }
#else
uniform sampler2D uSprites;
void main() { fragColor = texture(uSprites, vUv) * vColor; }
#endif
)";

// Every texel at full alpha: such a picture draws without blending.
bool Opaque(const SpriteLibrary::Picture& pic) {
    // Alpha is the fourth byte of each RGBA texel, hence indices 3, 7, 11 and so on. One texel
    // below 255 is enough to make the whole picture blend.
    for (size_t k = 3; k < pic.rgba.size(); k += 4)
        if (pic.rgba[k] != 255) return false;
    return true;
}

// Linear filtering, clamped at the edges: the bound 2D texture's parameters for every interface
// texture.
void LinearClamped() {
    // GL's default minifying filter expects mipmaps. These textures have only level 0, so without
    // this setting they would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// The GL names start at zero and the maps start empty, so a renderer whose Init never ran makes no
// GL call in this body. Otherwise the context that made the objects must be current.
UiRenderer::~UiRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (spriteTexture_) glDeleteTextures(1, &spriteTexture_);
    for (auto& [id, tex] : fontTextures_) glDeleteTextures(1, &tex);
    for (auto& [name, t] : loose_) glDeleteTextures(1, &t.texture);
}

bool UiRenderer::Init(std::string* error) {
    // Both programs are built before any GL object is made, so a failed build returns with vao_
    // and vbo_ still zero.
    if (!program_.Build(kVertex, kFragment, "", error) || !textProgram_.Build(kVertex, kFragment, "#define TEXT\n", error))
        return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // glVertexAttribPointer records the array buffer bound at that moment in the vertex array, so
    // the buffer has to be bound before the three attributes are described. The vertex is eight
    // floats: position at byte 0, texture coordinates at 8, colour at 16, with a stride of 32.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    return true;
}

// Takes one of three paths: nothing changed, so return; same layout with newer pixels, so
// overwrite those pictures in place; or a new layout, so pack and upload the whole atlas again. It
// must run before Draw, which looks sprites up in regions_.
void UiRenderer::PackSprites() {
    const SpriteLibrary& lib = SpriteLibrary::Current();
    // The texture is tested as well as the version, so the first call packs even if the library's
    // version equals the initial zero.
    if (spriteTexture_ && spriteVersion_ == lib.version()) return;
    if (spriteTexture_ && spriteLayout_ == lib.layoutVersion()) {
        // The same pictures at the same sizes, some redrawn: write those into their places.
        glBindTexture(GL_TEXTURE_2D, spriteTexture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (const auto& [name, pic] : lib.pictures()) {
            // Stamps are compared with the version of the last upload, which is why spriteVersion_
            // moves forward only after the loop.
            if (lib.Stamp(name) <= spriteVersion_) continue;
            auto it = regions_.find(name);
            if (it == regions_.end() || it->second.loose) continue;  // loose ones upload when drawn
            SpriteRegion& r = it->second;
            // The region keeps x / width as a float, so multiplying back may give slightly less
            // than the whole number. Rounding recovers the texel, where a plain cast could land
            // one column to the left.
            const int px = static_cast<int>(std::lround(r.u0 * static_cast<float>(spriteWidth_)));
            const int py = static_cast<int>(std::lround(r.v0 * static_cast<float>(spriteHeight_)));
            glTexSubImage2D(GL_TEXTURE_2D, 0, px, py, pic.width, pic.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            pic.rgba.data());
            // New pixels can gain or lose transparency, and Quad picks the blend state from this
            // flag.
            r.opaque = Opaque(pic);
        }
        spriteVersion_ = lib.version();
        return;
    }
    spriteVersion_ = lib.version();
    spriteLayout_ = lib.layoutVersion();
    regions_.clear();
    // Shelf packing, tallest first, with a pixel of padding so linear filtering stays inside.
    // Large pictures (the map, the loading screens' backgrounds, panels) stay out: each is shown
    // by one scene, and in the atlas every scene would carry them all, and their height would
    // set the shelves' height for the small icons.
    std::vector<std::pair<std::string, const SpriteLibrary::Picture*>> order;
    for (const auto& [name, pic] : lib.pictures()) {
        if (pic.width > kLooseSide || pic.height > kLooseSide)
            regions_[name] = {0.0f, 0.0f, 1.0f, 1.0f, false, true};
        else
            order.emplace_back(name, &pic);
    }
    // With the tallest first, a shelf's height is set by its first picture and the shorter ones
    // that follow waste little space below them.
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.second->height > b.second->height; });
    int side = 256;
    std::vector<std::pair<int, int>> places;
    // Tries a square of 256 and doubles it until everything fits. At 8192 it stops either way:
    // places then holds only the pictures placed so far, and the rest get no region, so Sprite
    // reports them as unknown.
    for (;; side *= 2) {
        places.clear();
        int x = 1, y = 1, shelf = 0;
        bool fits = true;
        for (const auto& [name, pic] : order) {
            // Starts a new shelf when the picture and its border would pass the right edge. With
            // side 256 and pictures 100 wide and 40 high, the first two sit at x 1 and 103; the
            // third would reach 306, so it goes to x 1, y 1 + 40 + 2 = 43.
            if (x + pic->width + 1 > side) {
                x = 1;
                y += shelf + 2;
                shelf = 0;
            }
            // The width test catches a picture too wide for even an empty shelf: one 255 wide
            // needs 257 with its borders, so it forces a side of 512.
            if (pic->width + 2 > side || y + pic->height + 1 > side) {
                fits = false;
                break;
            }
            places.emplace_back(x, y);
            x += pic->width + 2;
            shelf = std::max(shelf, pic->height);
        }
        if (fits || side >= 8192) break;
    }
    // Only as tall as the shelves reach: the square's unused rows would be texture memory that
    // holds nothing (most of a 2048 atlas).
    int height = 1;
    for (size_t i = 0; i < places.size(); ++i) height = std::max(height, places[i].second + order[i].second->height + 1);
    height = std::min(side, height);
    spriteWidth_ = side;
    spriteHeight_ = height;
    // Zero-filled, so the padding between pictures is transparent black.
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * height * 4, 0);
    // places[i] belongs to order[i]. The loop is bounded by places, which is the shorter of the
    // two when packing stopped early.
    for (size_t i = 0; i < places.size(); ++i) {
        const auto& [name, pic] = order[i];
        const auto [px, py] = places[i];
        // Picture rows are tightly packed but atlas rows are side texels long, so each row is
        // copied separately to texel (py + row) * side + px.
        for (int row = 0; row < pic->height; ++row)
            std::copy_n(pic->rgba.begin() + static_cast<ptrdiff_t>(row) * pic->width * 4, pic->width * 4,
                        pixels.begin() + (static_cast<ptrdiff_t>(py + row) * side + px) * 4);
        const float sw = static_cast<float>(side), sh = static_cast<float>(height);
        regions_[name] = {static_cast<float>(px) / sw, static_cast<float>(py) / sh,
                          static_cast<float>(px + pic->width) / sw, static_cast<float>(py + pic->height) / sh,
                          Opaque(*pic)};
    }
    if (auto it = regions_.find("white"); it != regions_.end()) {
        // Sample the middle of the white picture, away from its edges.
        const SpriteRegion& r = it->second;
        const float cu = (r.u0 + r.u1) * 0.5f, cv = (r.v0 + r.v1) * 0.5f;
        // Both corners are the same point, so every pixel of a plain quad samples that one spot,
        // whatever the quad's size.
        white_ = {cu, cv, cu, cv, true};
    }
    if (!spriteTexture_) glGenTextures(1, &spriteTexture_);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    // Respecifies the storage under the same texture name, so the atlas can change size without a
    // new name.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    LinearClamped();
}

// Atlas sprites resolve straight from regions_. A loose one is uploaded here on first use or when
// its stamp has changed, so a large picture that no item shows costs no texture memory.
bool UiRenderer::Sprite(const std::string& name, GLuint* texture, SpriteRegion* region) {
    auto it = regions_.find(name);
    if (it == regions_.end()) return false;
    *region = it->second;
    if (!region->loose) {
        *texture = spriteTexture_;
        return true;
    }
    const SpriteLibrary& lib = SpriteLibrary::Current();
    const SpriteLibrary::Picture* pic = lib.Find(name);
    // A loose region can outlive its picture's lookup only as a name; without pixels there is
    // nothing to upload, so the caller treats it as unknown.
    if (!pic) return false;
    LooseTexture& t = loose_[name];
    if (!t.texture || t.stamp != lib.Stamp(name)) {
        if (!t.texture) glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic->width, pic->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pic->rgba.data());
        LinearClamped();
        t.stamp = lib.Stamp(name);
        t.opaque = Opaque(*pic);
    }
    // Marks the texture as used this frame, which keeps ReleaseUnusedLooseTextures from deleting
    // it.
    t.lastUse = frame_;
    // Loose regions are registered with opaque false, since their pixels are examined only at
    // upload. The caller's copy gets the real value here.
    region->opaque = t.opaque;
    *texture = t.texture;
    return true;
}

void UiRenderer::ReleaseUnusedLooseTextures() {
    const SpriteLibrary& lib = SpriteLibrary::Current();
    for (auto it = loose_.begin(); it != loose_.end();) {
        // A picture last drawn in frame 10 survives frame 130 (a gap of 120) and goes in frame
        // 131. One that has left the library goes at once.
        if (frame_ - it->second.lastUse > kLooseKeepFrames || !lib.Find(it->first)) {
            glDeleteTextures(1, &it->second.texture);
            it = loose_.erase(it);
        } else {
            ++it;
        }
    }
}

GLuint UiRenderer::FontTexture(const FontAtlas* atlas) {
    if (auto it = fontTextures_.find(atlas->id()); it != fontTextures_.end()) return it->second;
    if (fontTextures_.size() > 32) {  // atlases come and go with sizes; start over now and then
        for (auto& [id, tex] : fontTextures_) glDeleteTextures(1, &tex);
        fontTextures_.clear();
    }
    // One byte of coverage per texel, read as white with the coverage as alpha (a swizzle), so
    // text and sprites share one shader at a quarter of an RGBA atlas's memory.
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows are one byte per texel, while GL by default assumes rows padded to 4 bytes. An atlas
    // 510 wide would then be read as 512 per row and come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->width(), atlas->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas->coverage().data());
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    LinearClamped();
    fontTextures_[atlas->id()] = tex;
    return tex;
}

void UiRenderer::Quad(GLuint texture, bool text, const UiRect& rect, float u0, float v0, float u1, float v1,
                      const Color& c, bool clipped, const UiRect& clip, float skew, bool opaque) {
    // Empty or fully transparent rectangles add no vertices, open no batch and are not counted.
    if (rect.width <= 0.0f || rect.height <= 0.0f || c.a <= 0.0f) return;
    // A batch holds the sprites of one texture or the glyphs of one font atlas (never both: the
    // shader takes one lookup per pixel), under one clip rectangle and one blend state.
    const bool blend = !opaque || c.a < 1.0f || text;
    // Only the last batch is considered. Joining an earlier one would save draw calls but change
    // what covers what. The clip rectangles are compared only when clipping is on.
    const bool fits = !batches_.empty() && batches_.back().clipped == clipped &&
                      batches_.back().blend == blend && (!clipped || batches_.back().clip == clip) &&
                      batches_.back().texture == texture && batches_.back().text == text;
    if (!fits) batches_.push_back({texture, text, blend, clipped, clip, vertices_.size(), 0});
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    // The skew shifts only the top edge sideways, which slants the quad while its bottom edge
    // stays put.
    const Vertex tl{x0 + skew, y0, u0, v0, c.r, c.g, c.b, c.a};
    const Vertex tr{x1 + skew, y0, u1, v0, c.r, c.g, c.b, c.a};
    const Vertex bl{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
    const Vertex br{x1, y1, u1, v1, c.r, c.g, c.b, c.a};
    vertices_.insert(vertices_.end(), {tl, bl, br, tl, br, tr});
    batches_.back().count += 6;
    ++stats_.quads;
}

void UiRenderer::Render(int width, int height) {
    stats_ = Stats{};
    vertices_.clear();
    batches_.clear();
    FontLibrary::Current().NewFrame();
    // Advanced before the release pass and before Draw, so both measure lastUse against the same
    // frame number.
    ++frame_;
    ReleaseUnusedLooseTextures();
    PackSprites();
    const std::vector<UiDrawItem> items = UiTree::DrawList();
    Draw(items, width, height);
    stats_.looseTextures = static_cast<int>(loose_.size());
}

void UiRenderer::Draw(const std::vector<UiDrawItem>& items, int width, int height) {
    if (items.empty()) return;
    // Interface screen space (origin lower-left, y up) to framebuffer pixels counted from the
    // top-left, where text lays out line by line downwards; the density is 1 unless the drawable
    // is denser than the window.
    const float density = static_cast<float>(width) / static_cast<float>(std::max(UiScreen::width(), 1));
    const float screenHeight = static_cast<float>(UiScreen::height());
    auto toPixels = [density, screenHeight](const UiRect& r) {
        // Flipping y also swaps which edge is the origin, so the height is subtracted too: on a
        // screen 600 high, a rectangle at y 100 and 50 high has its top at 600 - 100 - 50 = 450
        // before scaling.
        return UiRect(r.x, screenHeight - r.y - r.height, r.width, r.height).Scaled(density);
    };

    for (const UiDrawItem& item : items) {
        const UiElement& e = item.element;
        const UiRect clip = toPixels(e.screenClip);
        if (item.image) {
            const Image& image = *item.image;
            float u0 = 0.0f, u1 = 1.0f;
            const UiRect rect = toPixels(image.FilledRect(e.screenRect, &u0, &u1));
            const Color color = ButtonTint::ImageColor(image);
            GLuint texture = 0;
            SpriteRegion r{};
            // An image without a sprite, or with an unknown one, is still drawn as a rectangle of
            // its colour. An unknown name is logged once per renderer, not every frame.
            if (image.sprite().empty() || !Sprite(image.sprite(), &texture, &r)) {
                if (!image.sprite().empty() &&
                    std::find(warned_.begin(), warned_.end(), image.sprite()) == warned_.end()) {
                    warned_.push_back(image.sprite());
                    EngineLog::Write(LogSeverity::Warning,
                                     "No sprite \"" + image.sprite() + "\": drawn as its colour");
                }
                Quad(spriteTexture_, false, rect, white_.u0, white_.v0, white_.u1, white_.v1, color, e.clipped,
                     clip, 0.0f, true);
            } else {
                // The fill's u0 and u1 are fractions of the picture, mapped here into its region:
                // for a region from 0.2 to 0.6, a fill ending at 0.5 ends at 0.4.
                Quad(texture, false, rect, r.u0 + (r.u1 - r.u0) * u0, r.v0, r.u0 + (r.u1 - r.u0) * u1, r.v1, color,
                     e.clipped, clip, 0.0f, r.opaque);
            }
        } else if (item.label) {
            const Label& label = *item.label;
            TextLayout::Style style;
            // Text is laid out directly in framebuffer pixels: size 20 at scale 1.5 and density 2
            // asks for 60 pixel glyphs instead of stretching smaller ones.
            style.pixelSize = label.fontSize() * e.scale * density;
            style.color = ButtonTint::LabelColor(label);
            style.alignment = label.alignment();
            style.spriteAsset = label.spriteAsset();
            style.wrap = label.wordWrap();
            const auto laid = TextLayout::Layout(label.runs(), toPixels(e.screenRect), style);
            for (const auto& q : laid.quads) {
                GLuint texture = 0;
                SpriteRegion r{};
                if (q.font) {
                    Quad(FontTexture(q.font), true, q.rect, q.u0, q.v0, q.u1, q.v1, q.color, e.clipped, clip,
                         q.skew);
                } else if (Sprite(q.sprite, &texture, &r)) {
                    Quad(texture, false, q.rect, r.u0, r.v0, r.u1, r.v1, q.color, e.clipped, clip);
                }
            }
        }
    }
    if (vertices_.empty()) return;

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Replaces the whole buffer each frame, so the driver can hand out new storage instead of
    // waiting for draws that still read the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    const Vector2 screen(static_cast<float>(width), static_cast<float>(height));
    textProgram_.Use();
    textProgram_.Set("uScreen", screen);
    // Glyphs sample texture unit 1 and sprites unit 0, so a label between two images does not
    // disturb the sprite texture bound on unit 0.
    textProgram_.Set("uFont", 1);
    program_.Use();
    program_.Set("uScreen", screen);
    program_.Set("uSprites", 0);
    const ShaderProgram* inUse = &program_;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Alpha has its own factors so that drawing over an opaque frame leaves it opaque: half alpha
    // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    GLuint spritesBound = spriteTexture_;
    for (const Batch& b : batches_) {
        if (b.clipped) {
            // Scissor boxes count from the bottom-left; the interface from the top-left.
            glEnable(GL_SCISSOR_TEST);
            // Rounds outwards so partly covered pixels are kept: a clip from 10.4 to 30.4 becomes
            // 10 to 31.
            const int x0 = static_cast<int>(std::floor(b.clip.x)),
                      x1 = static_cast<int>(std::ceil(b.clip.x + b.clip.width));
            const int y0 = static_cast<int>(std::floor(b.clip.y)),
                      y1 = static_cast<int>(std::ceil(b.clip.y + b.clip.height));
            // In a frame 720 high, a clip from y 100 to 300 becomes a box starting at 420, 200
            // high. Sizes are held at zero or more because glScissor rejects negative ones.
            glScissor(x0, height - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (b.blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        if (b.text) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, b.texture);
            glActiveTexture(GL_TEXTURE0);
        } else if (b.texture != spritesBound) {
            glBindTexture(GL_TEXTURE_2D, b.texture);
            spritesBound = b.texture;
        }
        const ShaderProgram* wanted = b.text ? &textProgram_ : &program_;
        if (wanted != inUse) {
            wanted->Use();
            inUse = wanted;
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats_.batches;
    }
    // Leaves scissoring and blending off for whatever draws next; a scissor box left on would also
    // limit glClear. Depth testing and face culling stay disabled.
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}
