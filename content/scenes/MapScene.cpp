// The "Map" scene: the world as a scrollable illustrated map drawn from the same layout file and
// scenery generator as the World scene (the land as one picture; roads with their edges, the
// town blocks and one destination badge per point over it), the truck's marker, the money, the
// store button, the six popups and the rewards screen.
#include <algorithm>
#include <cmath>
#include <optional>

#include "content/scenes/MapIcons.h"
#include "content/scenes/MapPicture.h"
#include "content/scenes/MapSceneParts.h"
#include "content/scenes/ResourceIcons.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/TutorialLayer.h"
#include "content/scenes/StorePanel.h"
#include "content/world/SceneryGenerator.h"
#include "content/world/WorldLayout.h"
#include "core/Log.h"
#include "core/ui/MoneyDisplay.h"
#include "economy/GameData.h"
#include "map/MapGaragePopup.h"
#include "map/MapManager.h"
#include "map/MapMarketPopup.h"
#include "map/MapSourcePopup.h"
#include "map/MapText.h"
#include "map/MapUI.h"
#include "platform/render/PictureHolder.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiFactory.h"
#include "services/StoreUI.h"
#include "tutorial/TutorialMapLogic.h"

namespace MapScene {
namespace {

// Reference pixels per metre of the world.
constexpr float kScale = 1.6f;
// The picture leaves this margin around the farthest point, so every destination can be
// centred without the content's edge showing in a view of up to 2600 x 1400 reference pixels
// (the canvas grows in one direction on screens wider or taller than 16:9).
constexpr Vector2 kCentringMargin{1300.0f, 700.0f};
constexpr Vector2 kButtonSize{150.0f, 150.0f};
constexpr float kStripStep = 6.0f;
constexpr float kTopBarHeight = 110.0f;  // spacing of the squares that draw a slanted road

// Behind the view (the picture covers it; on a window wider than the content the land runs on).
const Color kLand = Color::Rgba32(92, 128, 78);
const Color kRoad = Color::Rgba32(72, 72, 78);
const Color kRoadEdge = Color::Rgba32(236, 230, 208);
constexpr float kRoadEdgeWidth = 4.0f;  // reference pixels each side
// Picture pixels per reference pixel of the content: the land is soft-edged anyway, and the
// roads and badges drawn over it stay sharp.
constexpr float kPicturePixels = 0.3f;
const char* const kPictureSprite = "map_picture";

// Interface position of a point of the ground plane: x to the right, z (north) upwards.
Vector2 MapPosition(const Vector3& world) {
    return Vector2(world.x * kScale, world.z * kScale);
}

Image* Rect(GameObject* parent, const std::string& name, Vector2 centre, Vector2 size, Color color,
            const std::string& sprite = {}) {
    Image* image = UiFactory::Image(parent, name, sprite, color);
    UiFactory::Place(image, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size);
    image->SetRaycastTarget(false);
    return image;
}

// A road as UI strips: one rectangle when it runs along an axis, otherwise a chain of squares
// as wide as the road (the interface draws no rotated rectangles).
void DrawRoad(GameObject* roads, const RoadGraph& graph, const RoadGraph::Road& road, float widen = 0.0f,
              Color colour = kRoad) {
    const Vector2 a = MapPosition(graph.nodes()[road.a].position);
    const Vector2 b = MapPosition(graph.nodes()[road.b].position);
    const float width = std::max(road.width * kScale, 8.0f) + 2.0f * widen;
    const Color kRoad = colour;
    const std::string name = "road:" + graph.nodes()[road.a].id + "-" + graph.nodes()[road.b].id;
    const Vector2 d = b - a;
    if (std::abs(d.x) < 0.5f || std::abs(d.y) < 0.5f) {
        Rect(roads, name, 0.5f * (a + b), Vector2(std::abs(d.x) + width, std::abs(d.y) + width), kRoad);
        return;
    }
    GameObject* group = UiFactory::Object(roads, name)->gameObject();
    group->GetComponent<RectTransform>()->Stretch();
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kStripStep)));
    // A square's cross-section is wider on a diagonal; shrink it so the road keeps its width.
    const float slant = std::max(std::abs(d.x), std::abs(d.y)) / length;
    const float side = width * slant;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Rect(group, "strip", a + d * t, Vector2(side, side), kRoad);
    }
}

enum class Kind { Garage, Source, Factory, Market };

std::optional<Kind> KindOf(const std::string& key) {
    if (key == MapGaragePopup::kGarageKey) return Kind::Garage;
    if (key == MapMarketPopup::kMarketKey) return Kind::Market;
    if (GameData::sources.Find(key)) return Kind::Source;
    if (GameData::factories.Find(key)) return Kind::Factory;
    return std::nullopt;
}

// The land picture for a content of `contentSize` reference pixels, painted again only when the
// layout or the size changed since the last time (a scene load repaints nothing otherwise, and
// the interface renderer repacks its sprites only when the library changes).
void PaintPicture(const WorldLayout& layout, Vector2 contentSize) {
    static std::string painted;
    std::string key = std::to_string(layout.size) + ":" + std::to_string(contentSize.x) + "x" +
                      std::to_string(contentSize.y) + ":" + std::to_string(layout.points.size());
    for (const WorldPoint& p : layout.points)
        key += ":" + p.key + std::to_string(p.building.x) + "," + std::to_string(p.building.z);
    for (const RoadGraph::Road& r : layout.roads.roads()) key += ":" + std::to_string(r.a) + "-" + std::to_string(r.b);
    if (key == painted && SpriteLibrary::Current().Find(kPictureSprite)) return;
    painted = key;
    const int width = std::max(1, static_cast<int>(contentSize.x * kPicturePixels));
    const int height = std::max(1, static_cast<int>(contentSize.y * kPicturePixels));
    SpriteLibrary::Current().Register(
        kPictureSprite,
        MapPicture::Paint(layout, SceneryGenerator::Generate(layout), contentSize, kScale, width, height));
}

// The top bar: coins, skips and the store button.
void BuildTopBar(GameObject* canvas, StoreUI* store) {
    Image* bar = UiFactory::Image(canvas, "topBar", {}, Color::Rgba32(20, 24, 30, 200));
    UiFactory::Place(bar, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kTopBarHeight});
    Label* coins = UiFactory::Label(bar->gameObject(), "coinsText", "", 48);
    UiFactory::Place(coins, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {420, 80});
    coins->SetAlignment(Label::Alignment::Left);
    coins->SetSpriteAsset("coin");
    coins->gameObject()->AddComponent<MoneyDisplay>()->_currency = Currency::Coins;
    Label* skips = UiFactory::Label(bar->gameObject(), "skipsText", "", 48);
    UiFactory::Place(skips, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {480, 0}, {300, 80});
    skips->SetAlignment(Label::Alignment::Left);
    skips->SetSpriteAsset("skip");
    skips->gameObject()->AddComponent<MoneyDisplay>()->_currency = Currency::Skips;
    Button* open = UiFactory::Button(bar->gameObject(), "OpenStore", "FREE <sprite=0>");
    UiFactory::Place(open, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {300, 84});
    open->GetComponent<Image>()->SetColor(kAdsColor);
    if (GameObject* text = open->gameObject()->FindChild("Text")) {
        text->GetComponent<Label>()->SetFontSize(42);
        text->GetComponent<Label>()->SetSpriteAsset("coin");
    }
    open->onClick.AddListener(store, [store] { store->Open(); });
}

void Build(const ContentOptions& options) {
    std::string error;
    std::optional<WorldLayout> layout = WorldLayout::Load(options.dataDir + "/world.json", &error);
    if (!layout) Tarnwick::Log::Error("The map has no world to show: " + error);

    // The manager first: its template maps exist before any popup can open.
    GameObject* managerObject = GameObject::Create("MapManager");
    auto* manager = managerObject->AddComponent<MapManager>();
    GameObject* templates = GameObject::Create("ItemTemplates", managerObject);
    templates->SetActive(false);  // templates are copied, never shown or tapped
    AddTemplates(manager, templates);

    GameObject* canvas = UiFactory::Canvas("MapCanvas", 0);
    Image* sea = UiFactory::Image(canvas, "background", {}, kLand);
    UiFactory::Place(sea, {0, 0}, {1, 1}, {0, 0}, {0, 0});

    // The view ends at the top bar, so its mask clips the destinations there rather than the bar
    // lying over them (and a tap on a half-hidden button reaching the bar instead).
    ScrollView* view = UiFactory::ScrollView(canvas, "mapView");
    UiFactory::Place(view, {0, 0}, {1, 1}, {0.5f, 0}, {0, 0}, {0, -kTopBarHeight});
    view->SetHorizontal(true);
    view->SetVertical(true);
    view->SetScrollSensitivity(90.0f);
    RectTransform* content = view->content();
    content->gameObject()->SetName("mapContent");

    Vector2 extent(500.0f * kScale);
    if (layout) {
        extent = Vector2(0.5f * layout->size * kScale);
        for (const WorldPoint& p : layout->points) {
            const Vector2 at = MapPosition(p.building);
            extent = glm::max(extent, glm::abs(at));
        }
    }
    const Vector2 contentSize = 2.0f * (extent + kCentringMargin);
    content->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
    content->SetPivot(Vector2(0.0f, 1.0f));
    content->SetSizeDelta(contentSize);
    content->SetAnchoredPosition(MapUI::CentredPosition(contentSize, Vector2(0.0f)));
    GameObject* map = content->gameObject();

    auto* ui = canvas->AddComponent<MapUI>();
    ui->_mapContent = content;

    GameObject* popupCanvas = UiFactory::Canvas("MapPopupCanvas", 10);
    Popups popups = BuildPopups(popupCanvas);
    ui->_buildingPopup = popups.building;
    ui->_factoryPopup = popups.factory;
    ui->_teleportPopup = popups.teleport;
    StoreUI* store = BuildStorePanel(20);

    if (layout) {
        // The land covers the whole content, so no scrolling shows anything beyond it.
        PaintPicture(*layout, contentSize);
        Image* picture = UiFactory::Image(map, "mapPicture", kPictureSprite, Color::White());
        // The picture leaves the library with the last Map scene that shows it.
        picture->gameObject()->AddComponent<PictureHolder>()->Hold(kPictureSprite);
        picture->GetComponent<RectTransform>()->Stretch();
        picture->SetRaycastTarget(false);
        GameObject* scenery = UiFactory::Object(map, "Scenery")->gameObject();
        scenery->GetComponent<RectTransform>()->Stretch();
        for (const WorldScenery& s : layout->scenery) {
            const Color c = Color::Parse(s.color).value_or(Color::Rgba32(154, 165, 177));
            Rect(scenery, "scenery", MapPosition(s.position), Vector2(s.size.x, s.size.z) * kScale, c);
        }
        // Each road over a lighter band a little wider (its edges), as on a printed map.
        GameObject* edges = UiFactory::Object(map, "RoadEdges")->gameObject();
        edges->GetComponent<RectTransform>()->Stretch();
        GameObject* roads = UiFactory::Object(map, "Roads")->gameObject();
        roads->GetComponent<RectTransform>()->Stretch();
        for (const RoadGraph::Road& road : layout->roads.roads()) {
            DrawRoad(edges, layout->roads, road, kRoadEdgeWidth, kRoadEdge);
            DrawRoad(roads, layout->roads, road);
        }

        GameObject* footprints = UiFactory::Object(map, "Footprints")->gameObject();
        footprints->GetComponent<RectTransform>()->Stretch();
        GameObject* buttons = UiFactory::Object(map, "Destinations")->gameObject();
        buttons->GetComponent<RectTransform>()->Stretch();
        for (const WorldPoint& p : layout->points) {
            const std::optional<Kind> kind = KindOf(p.key);
            if (!kind) {
                Tarnwick::Log::Warning("The world point \"" + p.key + "\" is no destination of the catalog");
                continue;
            }
            const Vector2 at = MapPosition(p.building);
            // The building's footprint under its button, as in the World.
            Rect(footprints, "footprint:" + p.key, at, Vector2(p.buildingSize.x, p.buildingSize.z) * kScale,
                 Color::Rgba32(200, 190, 170));

            Button* button =
                UiFactory::Button(buttons, p.key, {}, MapIconFor(p.key, *kind == Kind::Factory));
            UiFactory::Place(button, {0.5f, 0.5f}, {0.5f, 0.5f}, at, kButtonSize);
            button->GetComponent<Image>()->SetColor(Color::White());
            std::string title = MapText::Header(p.key);
            std::replace(title.begin(), title.end(), '_', ' ');  // "COAL MINE" under the button
            Label* caption = UiFactory::Label(button->gameObject(), "caption", title, 34);
            UiFactory::Place(caption, {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -6}, {360, 48});
            Image* marker = UiFactory::Image(button->gameObject(), "playerPoint", "arrow_down",
                                             Color::Rgba32(241, 196, 15));
            UiFactory::Place(marker, {0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 6}, {90, 90});
            marker->SetRaycastTarget(false);
            marker->gameObject()->SetActive(false);

            const std::string key = p.key;
            switch (*kind) {
                case Kind::Garage:
                    button->onClick.AddListener(popups.garage, [g = popups.garage] { g->Open(); });
                    break;
                case Kind::Market:
                    button->onClick.AddListener(popups.market, [m = popups.market] { m->Open(); });
                    break;
                case Kind::Source:
                    button->onClick.AddListener(popups.source, [s = popups.source, key] { s->Open(key); });
                    break;
                case Kind::Factory:
                    button->onClick.AddListener(ui, [ui, key] { ui->OpenFactoryPopup(key); });
                    break;
            }
            ui->destinations.push_back(
                DestinationElement{p.key, button->GetComponent<RectTransform>(), marker->gameObject()});
        }
    }
    BuildTopBar(canvas, store);
    BuildTutorialLayer<TutorialMapLogic>(StepScene::Map, {});
}

}  // namespace
}  // namespace MapScene

void RegisterMapScene(const ContentOptions& options) {
    MapScene::RegisterItemTemplates();
    RegisterResourceIcons();
    RegisterMapIcons();
    SceneManager::Register("Map", [options](Scene&) { MapScene::Build(options); });
}
