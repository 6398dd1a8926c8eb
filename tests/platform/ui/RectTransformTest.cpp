/*
 * Verifies how a rectangle is worked out from its anchors, pivot, position and size, both in
 * reference pixels and in screen pixels. A table of cases runs through one parameterised test,
 * which sets the screen size, builds a canvas with one panel and compares the results. Further
 * tests cover a child inside a panel, rejected screen sizes, a centring formula, and the
 * conversion of window coordinates. The screen size is shared state behind UiScreen, so a test
 * that needs another size sets it before reading rectangles.
 */
#include <gtest/gtest.h>

#include "UiTestFixture.h"

namespace {

// One row of the table. Braced lists fill it in declaration order, so moving a field would shift
// the values of every row.
struct RectCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    int screenW, screenH;
    float match;
    UiRect expected;  // reference pixels
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in failure output
// in place of the raw bytes of the struct.
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.what;
}

// UiTest already brings in the GoogleTest fixture base, so the parameter comes from
// WithParamInterface; TestWithParam would add that base a second time.
class RectTransformTest : public UiTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectTransformTest, RectangleFollowsAnchorsPivotAndPosition) {
    const RectCase& c = GetParam();
    UiScreen::SetSize(c.screenW, c.screenH);
    // match weighs the width ratio against the height ratio. On the 2560x1080 screen, match 1
    // takes the height ratio of 1, so the canvas is 2560 wide and a centred 200-wide panel starts
    // at 1280 - 100 = 1180.
    GameObject* root = UiFactory::Canvas("Canvas", 0, Vector2(1920, 1080), c.match);
    RectTransform* panel = UiFactory::Object(root, "Panel");
    panel->SetAnchors(c.anchorMin, c.anchorMax);
    panel->SetPivot(c.pivot);
    panel->SetAnchoredPosition(c.position);
    panel->SetSizeDelta(c.size);
    // The pivot lands at the anchor point plus the position, and the size extends from there. For
    // the upper-right case that is (1920 - 40, 1080 - 20) = (1880, 1060), less the full 300 x 120
    // because the pivot is (1, 1), giving (1580, 940). With separate anchors the size is added to
    // the span between them: 1920 - 100 = 1820 wide, centred on 960, so x is 50.
    const UiRect r = panel->canvasRect();
    EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 0.01f) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 0.01f) << c.what;
    // Screen pixels are reference pixels times the canvas scale.
    const float s = root->GetComponent<Canvas>()->scaleFactor();
    // On the half-size screen the scale is 0.5, so x 100 and width 400 become 50 and 200.
    EXPECT_NEAR(panel->screenRect().x, c.expected.x * s, 0.01f) << c.what;
    EXPECT_NEAR(panel->screenRect().width, c.expected.width * s, 0.01f) << c.what;
}

// Interface space runs upwards: anchor (1, 1) is the upper-right corner. At 1920x1080 the canvas
// is the reference itself. At 2560x1080 (wider) with match 0.5 the scale is sqrt(2560/1920 * 1) = 1.1547, so
// the canvas is 2217.03 x 935.31 reference pixels; with match 1 (height) it is 2560 x 1080; with match 0
// (width) 1920 x 810.
INSTANTIATE_TEST_SUITE_P(Cases, RectTransformTest,
                         ::testing::Values(RectCase{"centred",
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0, 0},
                                                    {200, 100},
                                                    1920,
                                                    1080,
                                                    0.5f,
                                                    UiRect(860, 490, 200, 100)},
                                           RectCase{"upper-right corner, pivot in the corner",
                                                    {1, 1},
                                                    {1, 1},
                                                    {1, 1},
                                                    {-40, -20},
                                                    {300, 120},
                                                    1920,
                                                    1080,
                                                    0.5f,
                                                    UiRect(1580, 940, 300, 120)},
                                           RectCase{"stretched along the bottom with margins",
                                                    {0, 0},
                                                    {1, 0},
                                                    {0.5f, 0},
                                                    {0, 10},
                                                    {-100, 80},
                                                    1920,
                                                    1080,
                                                    0.5f,
                                                    UiRect(50, 10, 1820, 80)},
                                           RectCase{"full stretch",
                                                    {0, 0},
                                                    {1, 1},
                                                    {0.5f, 0.5f},
                                                    {0, 0},
                                                    {0, 0},
                                                    1920,
                                                    1080,
                                                    0.5f,
                                                    UiRect(0, 0, 1920, 1080)},
                                           RectCase{"centred on a wide screen, match 1",
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0, 0},
                                                    {200, 100},
                                                    2560,
                                                    1080,
                                                    1.0f,
                                                    UiRect(1180, 490, 200, 100)},
                                           RectCase{"upper-right on a wide screen, match 0",
                                                    {1, 1},
                                                    {1, 1},
                                                    {1, 1},
                                                    {-40, -20},
                                                    {300, 120},
                                                    2560,
                                                    1080,
                                                    0.0f,
                                                    UiRect(1580, 670, 300, 120)},
                                           RectCase{"full stretch on a wide screen, match 0.5",
                                                    {0, 0},
                                                    {1, 1},
                                                    {0.5f, 0.5f},
                                                    {0, 0},
                                                    {0, 0},
                                                    2560,
                                                    1080,
                                                    0.5f,
                                                    UiRect(0, 0, 2217.025f, 935.307f)},
                                           RectCase{
                                               "lower-left on a half-size screen keeps the reference layout",
                                               {0, 0},
                                               {0, 0},
                                               {0, 0},
                                               {100, 50},
                                               {400, 200},
                                               960,
                                               540,
                                               0.5f,
                                               UiRect(100, 50, 400, 200)}));

TEST_F(UiTest, NestedRectanglesUseTheParentsRectangle) {
    GameObject* root = UiFactory::Canvas("Canvas");
    RectTransform* panel = UiFactory::Object(root, "Panel");
    UiFactory::Place(panel, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {800, 600});
    RectTransform* child = UiFactory::Object(panel->gameObject(), "Child");
    UiFactory::Place(child, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50});
    // The panel's upper-right corner is (900, 700). The child's pivot sits 10 inside it at (890,
    // 690), and taking off 50 each way gives (840, 640).
    EXPECT_EQ(child->canvasRect(), UiRect(840, 640, 50, 50));

    UiScreen::SetSize(960, 540);  // half size: screen rectangle halves, reference one stays
    // Nothing is placed again after the resize, so both rectangles must follow the current screen
    // size. Width and height ratios are both 0.5, so the scale is 0.5 for any match.
    EXPECT_EQ(child->canvasRect(), UiRect(840, 640, 50, 50));
    EXPECT_EQ(child->screenRect(), UiRect(420, 320, 25, 25));
}

// 1920 x 1080 is the size in force before these calls, and a zero or negative value must leave it.
// A size of 0 would give a scale of 0, which the reference size is divided by.
TEST_F(UiTest, ScreenSizeIgnoresNonPositiveValues) {
    UiScreen::SetSize(0, 0);
    EXPECT_EQ(UiScreen::width(), 1920);
    UiScreen::SetSize(800, -1);
    EXPECT_EQ(UiScreen::height(), 1080);
}

}  // namespace

namespace {

// Layout rules written for the editor's convention carry over unchanged: a content rectangle with
// its pivot at its upper-left corner, anchored at the centre of a view, with a button anchored at
// the content's centre, is centred on that button by
//   anchored = (-0.5 * width - button.x, 0.5 * height - button.y).
TEST_F(UiTest, EditorLayoutFormulasHoldAsWritten) {
    GameObject* root = UiFactory::Canvas("Canvas");
    RectTransform* view = UiFactory::Object(root, "view");
    view->Stretch();
    RectTransform* content = UiFactory::Object(view->gameObject(), "mapContent");
    UiFactory::Place(content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {4000, 3000});
    RectTransform* forest = UiFactory::Object(content->gameObject(), "forest");
    UiFactory::Place(forest, {0.5f, 0.5f}, {0.5f, 0.5f}, {-1200, 700}, {120, 120});

    const Vector2 size = content->sizeDelta();
    // Here that is (-2000 + 1200, 1500 - 700) = (-800, 800) for the content's upper-left corner,
    // measured from the view's centre. The content's centre is 2000 right and 1500 down from
    // there, at (1200, -700), and the forest's offset of (-1200, 700) from it comes back to (0,
    // 0).
    content->SetAnchoredPosition(
        Vector2(-0.5f * size.x - forest->anchoredPosition().x, 0.5f * size.y - forest->anchoredPosition().y));
    EXPECT_EQ(forest->canvasRect().center(), view->canvasRect().center());
}

TEST_F(UiTest, WindowPositionsTurnIntoScreenPositions) {
    UiScreen::SetSize(1280, 720);
    // Heights are flipped against the current screen: 720 - 20 = 700.
    EXPECT_EQ(UiScreen::FromWindow(10, 20), Vector2(10, 700));  // SDL counts from the top
    // The viewport is the fraction of the screen from the lower-left: 640 / 1280 and 180 / 720.
    EXPECT_EQ(UiScreen::ToViewport(Vector2(640, 180)), Vector2(0.5f, 0.25f));
}

}  // namespace
