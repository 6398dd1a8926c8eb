// The layout check the screen tests rely on: each kind of fault it reports, shown on the smallest
// interface that has it, and the layouts it must leave alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "platform/ui/UiFind.h"
#include "support/UiLayoutCheck.h"

namespace {

class UiLayoutCheckTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = UiFactory::Canvas("Canvas");  // 1920x1080: reference and screen pixels agree
    }
    Button* At(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
        Button* b = UiFactory::Button(parent, name, "Text");
        UiFactory::Place(b, {0, 0}, {0, 0}, {0, 0}, position, size);
        return b;
    }
    // Hung from the parent's upper-left corner (the top of a scroll view's content).
    Button* FromTop(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
        Button* b = UiFactory::Button(parent, name, "Text");
        UiFactory::Place(b, {0, 1}, {0, 1}, {0, 1}, position, size);
        return b;
    }
    // A full-screen popup: its dim layer, and a button on it.
    GameObject* Popup(const std::string& name, Vector2 button) {
        Image* dim = UiFactory::Image(canvas, name, {}, Color::Rgba32(0, 0, 0, 150));
        dim->GetComponent<RectTransform>()->Stretch();
        At(dim->gameObject(), "Close", button, {100, 100});
        return dim->gameObject();
    }
    static std::string Joined() {
        std::string all;
        for (const std::string& f : UiLayoutCheck::Faults()) all += f + "\n";
        return all;
    }
    GameObject* canvas = nullptr;
};

TEST_F(UiLayoutCheckTest, ControlsApartWithTheirOwnLabelsAreSound) {
    At(canvas, "a", {100, 100}, {200, 100});
    At(canvas, "b", {300, 100}, {200, 100});  // touching edges are no overlap
    EXPECT_EQ(Joined(), "");
}

TEST_F(UiLayoutCheckTest, ATargetDrawnOverAControlCoversIt) {
    At(canvas, "a", {100, 100}, {200, 100});
    Image* panel = UiFactory::Image(canvas, "panel");
    UiFactory::Place(panel, {0, 0}, {0, 0}, {0, 0}, {250, 150}, {300, 300});
    EXPECT_EQ(Joined(), "Canvas/a (100,100 200x100): covered by Canvas/panel at (250,150 50x50)\n");
    // A picture that takes no hits covers nothing; a control that is not interactable is not judged.
    panel->SetRaycastTarget(false);
    EXPECT_EQ(Joined(), "");
    panel->SetRaycastTarget(true);
    UiFind::Control("a")->GetComponent<Button>()->SetInteractable(false);
    EXPECT_EQ(Joined(), "");
}

TEST_F(UiLayoutCheckTest, OffTheScreenIsAFaultButOutsideAViewportOnlyThePartShownCounts) {
    At(canvas, "edge", {1850, 100}, {100, 100});
    EXPECT_NE(Joined().find("Canvas/edge (1850,100 100x100): lies off the screen"), std::string::npos);
    UiFind::Control("edge")->SetActive(false);

    ScrollView* view = UiFactory::ScrollView(canvas, "view");
    UiFactory::Place(view, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400});
    view->content()->SetSizeDelta({0, 2000});
    // The content hangs from the viewport's top (y 500). Half under the viewport's lower edge
    // (y 100), and far below it: judged by what shows, or not at all.
    FromTop(view->content()->gameObject(), "half", {50, -350}, {100, 100});
    FromTop(view->content()->gameObject(), "gone", {50, -1000}, {100, 100});
    EXPECT_EQ(Joined(), "");
    // The view's own buttons lie over it without covering it: drags on them still scroll it.
    FromTop(view->content()->gameObject(), "inside", {50, -100}, {100, 100});
    EXPECT_EQ(Joined(), "");
    // A bar drawn over the viewport covers the view and the button under it.
    Image* bar = UiFactory::Image(canvas, "bar");
    UiFactory::Place(bar, {0, 0}, {0, 0}, {0, 0}, {100, 350}, {400, 80});
    const std::string faults = Joined();
    EXPECT_NE(faults.find("Canvas/view (100,100 400x400): covered by Canvas/bar"), std::string::npos)
        << faults;
    EXPECT_NE(faults.find(
                  "Canvas/view/Content/inside (150,300 100x100): covered by Canvas/bar at (150,350 100x50)"),
              std::string::npos)
        << faults;
}

TEST_F(UiLayoutCheckTest, APopupTakesTheScreenUnderItOutOfPlayButMayNotCoverAnotherPopup) {
    At(canvas, "screenButton", {100, 100}, {200, 100});
    GameObject* first = Popup("FirstPopup", {800, 500});
    EXPECT_EQ(Joined(), "");
    Popup("SecondPopup", {1200, 500});
    EXPECT_EQ(Joined(), "Canvas/FirstPopup: still open under Canvas/SecondPopup\n");
    first->SetActive(false);
    EXPECT_EQ(Joined(), "");
}

}  // namespace
