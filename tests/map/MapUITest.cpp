#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/world/WorldLayout.h"
#include "map/MapSceneFixture.h"
#include "map/MapUI.h"
#include "platform/render/PictureHolder.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiScreen.h"

namespace {

class MapUITest : public MapSceneTest {
protected:
    void SetUp() override {
        MapSceneTest::SetUp();
        LoadShippedCatalog();
        std::string error;
        auto loaded = WorldLayout::Load(std::string(HAULROAD_SOURCE_DATA_DIR) + "/world.json", &error);
        ASSERT_TRUE(loaded) << error;
        layout = *loaded;
    }
    RectTransform* content() { return UiFind::Control("mapContent")->GetComponent<RectTransform>(); }
    std::vector<std::string> ActiveMarkers() {
        std::vector<std::string> out;
        for (GameObject* marker : UiFind::AllActive("playerPoint")) out.push_back(marker->parent()->name());
        return out;
    }
    WorldLayout layout;
};

TEST_F(MapUITest, EachPositionShowsOnlyItsMarkerAndOpensCentredOnIt) {
    for (const WorldPoint& point : layout.points) {
        SCOPED_TRACE(point.key);
        TearDown();
        SetUp();
        PlayerData::general.SetCurrentPosition(point.key);
        OpenMap();
        EXPECT_EQ(ActiveMarkers(), std::vector<std::string>{point.key});
        // The middle of the view, which ends at the top bar: x 960, y (1080 - 110) / 2.
        const Vector2 centre = ScreenCentre(UiFind::Control(point.key));
        EXPECT_NEAR(centre.x, 960.0f, 0.5f);
        EXPECT_NEAR(centre.y, 485.0f, 0.5f);
    }
}

// The map's picture is megabytes: it stays while a Map scene shows it, through a Map opened
// over a Map (built before the old one goes), and leaves with the last one.
TEST_F(MapUITest, ThePictureLeavesWithTheLastMapThatShowsIt) {
    OpenMap();
    const std::string name = UiFind::Control("mapPicture")->GetComponent<Image>()->sprite();
    ASSERT_NE(SpriteLibrary::Current().Find(name), nullptr);
    SceneManager::LoadScene("Map");
    Step(2);
    EXPECT_NE(SpriteLibrary::Current().Find(name), nullptr) << "the new Map keeps what the old one painted";
    EXPECT_EQ(PictureHolder::Holders(name), 1);
    SceneManager::LoadScene("Garage");
    Step(2);
    EXPECT_EQ(SpriteLibrary::Current().Find(name), nullptr) << "gone with the Map";
    SceneManager::LoadScene("Map");
    Step(2);
    EXPECT_NE(SpriteLibrary::Current().Find(name), nullptr) << "painted again for the next Map";
}

// The map opens on the garage with the two places a new player goes first, the forest and the
// coal mine, wholly in the view below the top bar and tappable anywhere on them, at every size.
TEST_F(MapUITest, FromTheGarageTheNeighboursOpenWhollyInView) {
    const std::vector<std::pair<int, int>> sizes = {{800, 600}, {1280, 720}, {1600, 720}, {2400, 1080}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        TearDown();
        SetUp();
        UiScreen::SetSize(width, height);
        OpenMap();
        const UiRect view = UiFind::Control("mapView")->GetComponent<RectTransform>()->screenRect();
        for (const char* key : {"forest", "coal_mine", "garage"}) {
            SCOPED_TRACE(key);
            GameObject* button = UiFind::Control(key);
            ASSERT_NE(button, nullptr);
            const UiRect r = button->GetComponent<RectTransform>()->screenRect();
            EXPECT_GE(r.x, view.x);
            EXPECT_GE(r.y, view.y);
            EXPECT_LE(r.x + r.width, view.x + view.width);
            EXPECT_LE(r.y + r.height, view.y + view.height);
            // Near every corner and the centre, a finger reaches the button.
            const auto* control = button->GetComponent<UiControl>();
            for (Vector2 f : {Vector2(0.05f), Vector2(0.95f), Vector2(0.05f, 0.95f), Vector2(0.95f, 0.05f),
                              Vector2(0.5f)})
                EXPECT_TRUE(UiInput::Reaches(control, r.min() + f * r.size())) << f.x << "," << f.y;
        }
    }
    UiScreen::ResetForTests();
}

// Scrolled as far as it goes either way, at every window size, the view still shows only the map's
// picture (no empty area beyond it); and opened on any place, that place's badge lies wholly below
// the top bar.
TEST_F(MapUITest, TheViewStaysOnThePictureAndEachPlaceOpensBelowTheTopBar) {
    const std::vector<std::pair<int, int>> sizes = {{800, 600}, {1280, 720}, {1600, 720}, {2400, 1080}, {2560, 1080}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        for (const WorldPoint& point : layout.points) {
            SCOPED_TRACE(point.key);
            TearDown();
            SetUp();
            UiScreen::SetSize(width, height);
            PlayerData::general.SetCurrentPosition(point.key);
            OpenMap();
            GameObject* viewObject = UiFind::Control("mapView");
            ASSERT_NE(viewObject, nullptr);
            const UiRect view = viewObject->GetComponent<RectTransform>()->screenRect();
            const UiRect bar = UiFind::Control("topBar")->GetComponent<RectTransform>()->screenRect();
            const UiRect badge = UiFind::Control(point.key)->GetComponent<RectTransform>()->screenRect();
            // Screen rectangles have y up: the bar's bottom edge is its y.
            EXPECT_LE(badge.y + badge.height, bar.y + 0.05f);
            EXPECT_GE(badge.y, view.y - 0.05f);
            EXPECT_GE(badge.x, view.x - 0.05f);
            EXPECT_LE(badge.x + badge.width, view.x + view.width + 0.05f);
            if (point.key != layout.points.front().key) continue;  // the corners once per size
            auto* scroll = viewObject->GetComponent<ScrollView>();
            for (Vector2 push : {Vector2(1e6f, 1e6f), Vector2(-1e6f, 1e6f), Vector2(1e6f, -1e6f), Vector2(-1e6f, -1e6f)}) {
                SCOPED_TRACE(std::to_string(push.x) + "," + std::to_string(push.y));
                scroll->ScrollBy(push);
                Step();
                GameObject* picture = UiFind::Control("mapPicture");
                ASSERT_NE(picture, nullptr);
                const UiRect land = picture->GetComponent<RectTransform>()->screenRect();
                EXPECT_LE(land.x, view.x + 0.05f);
                EXPECT_LE(land.y, view.y + 0.05f);
                EXPECT_GE(land.x + land.width, view.x + view.width - 0.05f);
                EXPECT_GE(land.y + land.height, view.y + view.height - 0.05f);
            }
        }
    }
    UiScreen::ResetForTests();
}

TEST_F(MapUITest, APositionWithoutADestinationShowsNoMarkerAndLeavesTheView) {
    PlayerData::general.SetCurrentPosition("nowhere");
    OpenMap();
    EXPECT_TRUE(ActiveMarkers().empty());
    EXPECT_TRUE(Logged("[MapUI/Start]: The position \"nowhere\" has no destination on the map"));
}

// The picture is the World's layout at one scale: every point's button sits where the point is,
// with north up and east to the right.
TEST_F(MapUITest, DestinationsStandWhereTheWorldsPointsAre) {
    OpenMap();
    auto* ui = SceneManager::FindObjectOfType<MapUI>();
    ASSERT_EQ(ui->destinations.size(), layout.points.size());
    const WorldPoint& garage = *layout.FindPoint("garage");
    const WorldPoint& market = *layout.FindPoint("market");
    const Vector2 g = ui->FindDestination("garage")->button->anchoredPosition();
    const Vector2 m = ui->FindDestination("market")->button->anchoredPosition();
    const float scale = glm::length(m - g) / glm::length(Vector2(market.building.x - garage.building.x,
                                                                 market.building.z - garage.building.z));
    ASSERT_GT(scale, 0.0f);
    for (const WorldPoint& p : layout.points) {
        SCOPED_TRACE(p.key);
        const DestinationElement* d = ui->FindDestination(p.key);
        ASSERT_NE(d, nullptr);
        const Vector2 expected =
            g + scale * Vector2(p.building.x - garage.building.x, p.building.z - garage.building.z);
        EXPECT_NEAR(d->button->anchoredPosition().x, expected.x, 0.01f);
        EXPECT_NEAR(d->button->anchoredPosition().y, expected.y, 0.01f);
    }
    // Roads are drawn from the same graph: one strip per road.
    EXPECT_EQ(UiFind::AllActive("Roads").front()->children().size(), layout.roads.roads().size());
}

TEST_F(MapUITest, TheMouseDragsAndTheWheelScrollsTheMap) {
    PlayerData::general.SetCurrentPosition("market");
    OpenMap();
    const Vector2 start = content()->anchoredPosition();
    UiInput& input = UiInput::Current();
    input.PointerDown(UiInput::kMouse, {400, 400});
    Step();
    input.PointerMove(UiInput::kMouse, {500, 300});
    Step();
    input.PointerMove(UiInput::kMouse, {550, 250});
    Step();
    input.PointerUp(UiInput::kMouse, {550, 250});
    Step();
    const Vector2 dragged = content()->anchoredPosition();
    EXPECT_NEAR(dragged.x - start.x, 150.0f, 0.01f);
    EXPECT_NEAR(dragged.y - start.y, -150.0f, 0.01f);

    input.MouseMove({800, 500});
    input.Wheel(Vector2(0.0f, 1.0f));
    Step();
    const Vector2 wheeled = content()->anchoredPosition();
    EXPECT_EQ(wheeled.x, dragged.x);
    EXPECT_NEAR(std::abs(wheeled.y - dragged.y),
                UiFind::Control("mapView")->GetComponent<ScrollView>()->scrollSensitivity(), 0.01f);
}

TEST_F(MapUITest, ADragThatStartsOnADestinationScrollsInsteadOfOpeningIt) {
    PlayerData::general.SetCurrentPosition("forest");
    OpenMap();
    const Vector2 on = ScreenCentre(UiFind::Control("forest"));
    UiInput& input = UiInput::Current();
    input.PointerDown(UiInput::kMouse, on);
    Step();
    input.PointerMove(UiInput::kMouse, on + Vector2(80, 0));
    Step();
    input.PointerUp(UiInput::kMouse, on + Vector2(80, 0));
    Step();
    EXPECT_FALSE(IsOpen("MapSourcePopup"));
    EXPECT_NEAR(ScreenCentre(UiFind::Control("forest")).x, on.x + 80.0f, 0.01f);
}

}  // namespace
