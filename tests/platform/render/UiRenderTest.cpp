/*
 * Draws real interface trees through the desktop backend and checks the colours that reach the
 * screen. A test builds images, labels or buttons under a shared canvas, runs frames, saves a
 * screenshot, reads it back and samples it at reference coordinates. Expected colours are worked
 * out from the sprite, tint, opacity and sky colour, with a tolerance for rounding and blending.
 * Settings, sprites, input and screen state are shared across the process, so the fixture resets
 * them around the tests. Where no graphics context can be made, the tests are skipped.
 */
#include <gtest/gtest.h>

#include "platform/desktop/DesktopBackend.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/gl/UiRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "support/TestRuntime.h"

namespace {
// A 640x360 window shows the 1920x1080 reference canvas at a third. Interface space has its
// origin at the lower-left, y up, so reference pixel (x, y) is image pixel (x / 3, (1080 - y) / 3).
// No camera, so the background is the sky colour.
class UiRenderTest : public RuntimeTest {
protected:
    // The shared settings and sprites are reset before the backend is made, so pictures registered
    // by an earlier test are gone. If the backend cannot be made, the skip leaves canvas_ null and
    // the test body does not run.
    void SetUp() override {
        RuntimeTest::SetUp();
        RenderSettings::ResetForTests();
        RenderSettings::Current().SetTargetFrameRate(0);
        SpriteLibrary::ResetForTests();
        DesktopOptions options;
        options.width = 640;
        options.height = 360;
        options.openAudio = false;
        std::string error;
        backend_ = DesktopBackend::Create(options, &error);
        if (!backend_) GTEST_SKIP() << "no GL context can be made here: " << error;
        canvas_ = UiFactory::Canvas("Canvas");
    }
    // Runs after a skipped SetUp too, when backend_ is already null and resetting it does nothing.
    // Otherwise the backend goes first, while the runtime and the shared state still exist.
    void TearDown() override {
        backend_.reset();
        UiScreen::ResetForTests();
        UiInput::ResetForTests();
        RenderSettings::ResetForTests();
        RuntimeTest::TearDown();
    }
    // An image covering reference rectangle (x, y, w, h), (x, y) its lower-left corner.
    Image* Box(GameObject* parent, const std::string& name, float x, float y, float w, float h, Color c,
               const std::string& sprite = {}) {
        Image* image = UiFactory::Image(parent, name, sprite, c);
        // The zero pairs make the position count from the parent's lower-left corner, so a box
        // inside another box is placed relative to it.
        UiFactory::Place(image, {0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
        return image;
    }
    // Runs whole frames, with the runtime's step between the backend's begin and end. The step is
    // a fixed sixtieth of a second, so the result does not depend on how fast the machine is.
    void Frames(uint64_t count) {
        for (uint64_t i = 0; i < count; ++i) {
            EXPECT_TRUE(backend_->BeginFrame());
            Runtime::Get().Frame(1.0 / 60.0);
            backend_->EndFrame();
        }
    }
    // Lets the scene settle for two frames, then saves and reads back the picture. The wait must
    // come before the read, as the file may still be being written when SaveScreenshot returns.
    // The pixels are in memory before the temporary directory goes out of scope.
    PngFile::Image Shoot() {
        Frames(2);
        TempDir dir;
        EXPECT_TRUE(backend_->SaveScreenshot(dir.file("ui.png")));
        PngFile::Image image;
        backend_->WaitForScreenshots();
        EXPECT_TRUE(PngFile::Read(dir.file("ui.png"), &image));
        return image;
    }
    // The colour at reference pixel (x, y).
    static Vector3 At(const PngFile::Image& image, float x, float y) {
        // Point (450, 450) is column 150 and row (1080 - 450) / 3 = 210. Keep y above 0: y = 0
        // would give row 360, one past the last.
        const uint8_t* p = image.At(static_cast<int>(x / 3.0f), static_cast<int>((1080.0f - y) / 3.0f));
        return Vector3(p[0], p[1], p[2]);
    }
    // Settings hold colour as 0 to 1, while the screenshot holds bytes, so the sky is scaled to
    // match.
    static Vector3 Sky() { return RenderSettings::Current().skyColor() * 255.0f; }

    std::unique_ptr<DesktopBackend> backend_;
    GameObject* canvas_ = nullptr;
};

// Compares channel by channel on the 0 to 255 scale. The default tolerance is about 2 percent, and
// callers widen it where blending adds rounding.
void ExpectColor(const Vector3& got, const Vector3& want, const char* what, float tolerance = 6.0f) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST_F(UiRenderTest, ImagesDrawTheirColourFillAndOrder) {
    Box(canvas_, "red", 300, 300, 300, 300, Color::Rgba32(255, 0, 0));
    Box(canvas_, "blue", 450, 450, 300, 300, Color::Rgba32(0, 0, 255));  // later sibling: on top
    Image* bar = Box(canvas_, "bar", 900, 300, 600, 60, Color::Rgba32(0, 255, 0));
    // The bar runs from x = 900 to 1500, so a quarter of it ends at 1050. The samples at 950 and
    // 1200 fall on either side of that.
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.25f);
    Box(canvas_, "glass", 900, 600, 300, 300, Color(1, 1, 1, 0.5f));
    const PngFile::Image image = Shoot();
    ExpectColor(At(image, 350, 350), {255, 0, 0}, "red alone");
    // Red spans 300 to 600 and blue 450 to 750 on both axes, so (560, 560) lies in both and shows
    // which is on top.
    ExpectColor(At(image, 560, 560), {0, 0, 255}, "blue over red");
    ExpectColor(At(image, 950, 330), {0, 255, 0}, "the filled quarter");
    ExpectColor(At(image, 1200, 330), Sky(), "beyond the fill");
    ExpectColor(At(image, 1050, 750), (Sky() + Vector3(255)) * 0.5f, "half-transparent white over the sky",
                8);
    ExpectColor(At(image, 100, 100), Sky(), "nothing drawn");
}

TEST_F(UiRenderTest, SpritesDrawTheirPicturesAndUnknownOnesTheirColour) {
    Box(canvas_, "coin", 300, 300, 300, 300, Color::White(), "coin");
    Box(canvas_, "missing", 900, 300, 300, 300, Color::Rgba32(10, 200, 10), "no_such_picture");
    // A second box with the same unknown name, drawn over two frames, shows that the warning is
    // given once per name and not once per use.
    Box(canvas_, "missing2", 900, 700, 100, 100, Color::Rgba32(10, 200, 10), "no_such_picture");
    const PngFile::Image image = Shoot();
    // The sample sits 90 into the 300 wide box, well inside the round face.
    const Vector3 middle = At(image, 450 - 60, 450);  // on the coin's face, beside the bar
    EXPECT_GT(middle.r, 200);
    EXPECT_GT(middle.g, 150);
    EXPECT_LT(middle.b, 110) << "gold";
    ExpectColor(At(image, 305, 305), Sky(), "the coin's transparent corner");
    ExpectColor(At(image, 1050, 450), {10, 200, 10}, "plain colour for an unknown sprite");
    EXPECT_EQ(CountLogged("No sprite \"no_such_picture\""), 1u) << "warned once";
}

// Makes a square of one colour. It writes side * side * 4 bytes, as the library refuses a picture
// with too few.
SpriteLibrary::Picture Solid(int side, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    SpriteLibrary::Picture p{side, side, {}};
    for (int i = 0; i < side * side; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, a});
    return p;
}

// A small picture drawn again at its size is written into its place in the atlas; one drawn at
// a new size (or a new picture) packs the atlas again. A large one has a texture of its own,
// loaded again when it changes. Either way the screen shows the newest pixels, and the
// neighbours keep theirs.
TEST_F(UiRenderTest, ARedrawnPictureShowsItsNewPixelsAtItsOldOrANewSize) {
    // One side length is below the limit for sharing the atlas and the other above it, so both
    // ways of storing a picture go through the same cases.
    for (const int side : {32, UiRenderer::kLooseSide + 64}) {
        SCOPED_TRACE(side > UiRenderer::kLooseSide ? "a large picture" : "a small picture");
        SpriteLibrary::Current().Register("map", Solid(side, 255, 0, 0));
        Box(canvas_, "map", 300, 300, 300, 300, Color::White(), "map");
        Box(canvas_, "coin", 900, 300, 300, 300, Color::White(), "coin");
        struct Case {
            const char* what;
            // Zero means that nothing is registered and the picture from before the loop is shown.
            int side;
            Vector3 colour;
            uint8_t alpha;
        };
        // The order matters: each case after the first replaces the picture that the one before it
        // left on screen.
        for (const Case& c : {Case{"the first picture", 0, {255, 0, 0}, 255},
                              Case{"redrawn at its size", side, {0, 0, 255}, 255},
                              Case{"redrawn half see-through", side, {0, 255, 0}, 128},
                              Case{"redrawn at a new size", side + 16, {255, 255, 0}, 255}}) {
            SCOPED_TRACE(c.what);
            if (c.side)
                SpriteLibrary::Current().Register(
                    "map", Solid(c.side, static_cast<uint8_t>(c.colour.r), static_cast<uint8_t>(c.colour.g),
                                 static_cast<uint8_t>(c.colour.b), c.alpha));
            const PngFile::Image image = Shoot();
            // An alpha of 128 is 0.502, so the green picture should show about 128 of its own
            // green plus 0.498 of the sky.
            const float a = static_cast<float>(c.alpha) / 255.0f;
            ExpectColor(At(image, 450, 450), c.colour * a + Sky() * (1.0f - a), "the picture", 8);
            // The coin is checked in each case because repacking or overwriting the atlas could
            // spoil a neighbour while the redrawn picture still looked right.
            const Vector3 coin = At(image, 1050 - 60, 450);
            EXPECT_GT(coin.r, 200) << "the coin beside it";
            EXPECT_LT(coin.b, 110) << "the coin beside it";
        }
        // The pointers are copied first so that the loop does not walk the child list while
        // objects are being destroyed. Destruction waits for the end of a frame, and the next
        // Shoot runs two, so the old boxes are gone from its picture.
        std::vector<GameObject*> boxes;
        for (const auto& child : canvas_->children()) boxes.push_back(child.get());
        for (GameObject* box : boxes) GameObject::Destroy(box);
    }
}

// A large picture's texture lives while it is shown and a little after: the map's picture is
// megabytes, and a scene that does not show it should not carry it.
TEST_F(UiRenderTest, ALargePicturesTextureGoesWhenItIsNoLongerShown) {
    // Twice the limit per side, so the poster gets its own texture. The coin stays in the atlas
    // and does not count, which is why the expected number is 1.
    SpriteLibrary::Current().Register("poster", Solid(UiRenderer::kLooseSide * 2, 200, 40, 40));
    Image* poster = Box(canvas_, "poster", 300, 300, 300, 300, Color::White(), "poster");
    Box(canvas_, "coin", 900, 300, 300, 300, Color::White(), "coin");
    ExpectColor(At(Shoot(), 450, 450), {200, 40, 40}, "shown");
    EXPECT_EQ(backend_->uiRenderer().stats().looseTextures, 1);

    poster->gameObject()->SetActive(false);
    Frames(UiRenderer::kLooseKeepFrames / 2);
    EXPECT_EQ(backend_->uiRenderer().stats().looseTextures, 1) << "kept for a moment, in case it comes back";
    // Together with the first half this passes the whole keep time even if halving an odd number
    // rounds down: for 61 frames it would be 30 + 32 = 62.
    Frames(UiRenderer::kLooseKeepFrames / 2 + 2);
    EXPECT_EQ(backend_->uiRenderer().stats().looseTextures, 0) << "released once out of use";

    poster->gameObject()->SetActive(true);
    // The picture is still registered in the library, so the texture can be made again from it
    // without registering anything.
    const PngFile::Image image = Shoot();
    ExpectColor(At(image, 450, 450), {200, 40, 40}, "shown again");
    EXPECT_GT(At(image, 1050 - 60, 450).r, 200) << "the coin, from the atlas, beside it";
}

TEST_F(UiRenderTest, LabelsDrawTextAndInlineSprites) {
    Image* panel = Box(canvas_, "panel", 300, 300, 1200, 300, Color::Black());
    Label* label = UiFactory::Label(panel->gameObject(), "text", "<b>HHHH</b>", 120);
    label->SetColor(Color::Rgba32(255, 255, 0));
    Label* coins = UiFactory::Label(canvas_, "coins", "<sprite=0>", 240);
    // The label's rectangle is centred on (450, 850), and the sample further down is taken 50 to
    // the left of that.
    UiFactory::Place(coins, {0, 0}, {0, 0}, {0, 0}, {300, 700}, {300, 300});
    const PngFile::Image image = Shoot();
    int yellow = 0, black = 0;
    Vector2 lo(1e9f), hi(-1e9f);
    // A step of three reference pixels is one image pixel, so the counts below are in image
    // pixels, out of 400 * 100 = 40000.
    for (int y = 300; y < 600; y += 3)  // the panel, in reference pixels
        for (int x = 300; x < 1500; x += 3) {
            const Vector3 p = At(image, static_cast<float>(x), static_cast<float>(y));
            // The strict limits leave out the blended edges of the letters, which are neither
            // yellow nor black.
            if (p[0] > 200 && p[1] > 200 && p[2] < 60) {
                ++yellow;
                lo = glm::min(lo, Vector2(x, y));
                hi = glm::max(hi, Vector2(x, y));
            }
            if (p[0] < 20 && p[1] < 20 && p[2] < 20) ++black;
        }
    EXPECT_GT(yellow, 800) << "the letters";
    // Letter shapes, not filled boxes: an H leaves gaps, and four of them sit in the middle.
    const float box = (hi.x - lo.x + 3) * (hi.y - lo.y + 3) / 9.0f;
    // The box is the area around the yellow pixels. Adding 3 takes in the last pixel, and dividing
    // by 9 turns reference area into image pixels: 300 by 90 would be 3000. Solid blocks would
    // fill nearly all of it.
    EXPECT_LT(static_cast<float>(yellow), box * 0.75f);
    // The panel runs from 300 to 1500, so its middle is at 900.
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 900.0f, 30.0f);
    EXPECT_GT(hi.x - lo.x, 250.0f);
    EXPECT_GT(black, 10000) << "the panel around them";
    const Vector3 coin = At(image, 450 - 50, 850);
    EXPECT_GT(coin.r, 200);
    EXPECT_LT(coin.b, 110) << "the coin sprite in the label";
    // One panel, four letters and one coin make six quads.
    EXPECT_GT(backend_->uiRenderer().stats().quads, 5);
}

TEST_F(UiRenderTest, MasksClipTheirChildren) {
    Image* viewport = Box(canvas_, "viewport", 300, 300, 300, 300, Color::Rgba32(0, 0, 0));
    viewport->gameObject()->AddComponent<RectMask>();
    // The content reaches from 300 to 1200 on both axes, so it would cover both outside samples if
    // it were not clipped.
    Box(viewport->gameObject(), "content", 0, 0, 900, 900, Color::Rgba32(255, 0, 255));
    const PngFile::Image image = Shoot();
    ExpectColor(At(image, 450, 450), {255, 0, 255}, "inside the mask");
    ExpectColor(At(image, 800, 450), Sky(), "clipped to the right of the mask");
    ExpectColor(At(image, 450, 800), Sky(), "clipped below the mask");
}

TEST_F(UiRenderTest, ButtonsTintWhenPressedOrDisabled) {
    Button* normal = UiFactory::Button(canvas_, "normal");
    Button* pressed = UiFactory::Button(canvas_, "pressed");
    Button* disabled = UiFactory::Button(canvas_, "disabled");
    Button* plain = UiFactory::Button(canvas_, "plain");
    // Without a transition, even a disabled button must keep its own colour, so this one is
    // disabled as well.
    plain->SetTransition(Button::Transition::None);
    plain->SetInteractable(false);
    float x = 150;
    for (Button* b : {normal, pressed, disabled, plain}) {
        // The buttons start at x = 150, 600, 1050 and 1500, so their centres, sampled below, are
        // at 300, 750, 1200 and 1650.
        UiFactory::Place(b, {0, 0}, {0, 0}, {0, 0}, {x, 300}, {300, 300});
        b->GetComponent<Image>()->SetColor(Color::Rgba32(200, 200, 200));
        x += 450;
    }
    disabled->SetInteractable(false);
    // Presses the centre of the second button, (750, 450) in reference pixels and (250, 150) on
    // screen. No release follows, so it is still held while the frames are drawn.
    UiInput::Current().PointerDown(UiInput::kMouse, Vector2(600 + 150, 450) / 3.0f);  // screen pixels
    ASSERT_TRUE(pressed->isPressed());
    const PngFile::Image image = Shoot();
    const Vector3 n = At(image, 300, 450), p = At(image, 750, 450), d = At(image, 1200, 450),
                  o = At(image, 1650, 450);
    ExpectColor(n, {200, 200, 200}, "normal");
    // The press multiplies the colour by 0.78, and 200 * 0.78 = 156.
    ExpectColor(p, {156, 156, 156}, "pressed: darker");
    // Locked: a flat grey of 0.32 + 0.25 x its brightness (0.784 here), at 85% of its opacity.
    ExpectColor(d, Vector3(255.0f * (0.32f + 0.25f * 0.784f)) * 0.85f + Sky() * 0.15f, "disabled: a flat grey", 8);
    ExpectColor(o, {200, 200, 200}, "no transition: never tinted");
}
}  // namespace
