// The six popups of the Map scene, each closed until its destination button opens it.
#include "content/scenes/MapSceneParts.h"
#include "economy/GameData.h"
#include "map/ItemRow.h"
#include "map/MapBuildingPopup.h"
#include "map/MapFactoryPopup.h"
#include "map/MapGaragePopup.h"
#include "map/MapMarketPopup.h"
#include "map/MapSourcePopup.h"
#include "map/MapTeleportPopup.h"
#include "map/ResourceItems.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace MapScene {

// Builds what the popups share and returns it unfinished: the root is still active and the close
// button does nothing until Finish has run. Positions are offsets from the panel's centre with y
// upwards, so a panel of 1100 x 820 has its close button at (490, 350).
PopupFrame MakePopupFrame(GameObject* canvas, const std::string& name, Vector2 panelSize,
                          const std::string& title) {
    PopupFrame f;
    RectTransform* root = UiFactory::Object(canvas, name);
    root->Stretch();
    // The root holds both dimmer and panel, so switching this one object off hides the popup and
    // gives the map its taps back.
    f.root = root->gameObject();
    // The dimmer takes every tap outside the panel, so the map under an open popup is out of reach.
    Image* dimmer = UiFactory::Image(f.root, "dimmer", {}, Color::Rgba32(0, 0, 0, 150));
    UiFactory::Place(dimmer, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Made after the dimmer, as the panel has to lie on top of it to be seen undimmed and to take
    // its own taps.
    Image* panel = UiFactory::Image(f.root, "panel", {}, kPanelColor);
    UiFactory::Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, panelSize);
    f.panel = panel->gameObject();
    // The 240 taken off the width leaves 120 at each side. The close button fills 15 to 105 from
    // the right edge, so a long title stays clear of it.
    f.header =
        MakeLabel(f.panel, "headerText", title, {0, 0.5f * panelSize.y - 60}, {panelSize.x - 240, 80}, 60);
    f.close = MakeButton(f.panel, "Close", "X", {0.5f * panelSize.x - 60, 0.5f * panelSize.y - 60}, {90, 90},
                         kNeutralColor);
    return f;
}

// Places the button by its offset from the parent's centre. The caption is half the button's
// height but at most 44: a height of 80 would give 40, while 90 and above give 44. If there is no
// "Text" child, the size is left alone and the button is still returned.
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption, Vector2 position,
                   Vector2 size, Color color) {
    Button* b = UiFactory::Button(parent, name, caption);
    UiFactory::Place(b, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    b->GetComponent<Image>()->SetColor(color);
    if (Label* text = b->gameObject()->FindChild("Text")
                          ? b->gameObject()->FindChild("Text")->GetComponent<Label>()
                          : nullptr)
        text->SetFontSize(std::min(44.0f, size.y * 0.5f));
    return b;
}

Label* MakeLabel(GameObject* parent, const std::string& name, const std::string& text, Vector2 position,
                 Vector2 size, float fontSize) {
    Label* l = UiFactory::Label(parent, name, text, fontSize);
    UiFactory::Place(l, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return l;
}

// An object with a place and a size but nothing to draw, for items that are put in it later.
GameObject* MakeContainer(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
    RectTransform* rt = UiFactory::Object(parent, name);
    UiFactory::Place(rt, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return rt->gameObject();
}

namespace {

// Turns a frame into a working popup: adds the component, wires the close button and hides the
// whole. `Popup` needs a Close method. The builders set the component's fields after this returns,
// so nothing it does while being added may count on them.
template <class Popup>
Popup* Finish(const PopupFrame& f) {
    auto* popup = f.root->AddComponent<Popup>();
    f.close->onClick.AddListener(popup, [popup] { popup->Close(); });
    f.root->SetActive(false);
    return popup;
}

// One upgrade row: a caption, the level text and the upgrade button carrying the price text.
Label* UpgradeRow(GameObject* panel, float y, const std::string& caption, const std::string& buttonName,
                  Label** priceText, Button** button) {
    // The three columns sit side by side: the caption covers -480 to -180, the level -170 to 130
    // and the button 150 to 450, all inside the 1100 wide panel. Widening one means moving the
    // others.
    MakeLabel(panel, buttonName + "Caption", caption, {-330, y}, {300, 60}, 40)
        ->SetAlignment(Label::Alignment::Left);
    // Left without a name or text, because the same code makes both rows; the caller names the
    // labels afterwards.
    Label* level = MakeLabel(panel, "", "", {-20, y}, {300, 60}, 40);
    level->SetSpriteAsset("storage");
    *button = MakeButton(panel, buttonName, "", {300, y}, {300, 90}, kUpgradeColor);
    // A label of its own beside the button's empty caption, so the price can be changed and show
    // the coin sprite without touching that caption.
    Label* price = UiFactory::Label((*button)->gameObject(), "", "", 38);
    price->SetSpriteAsset("coin");
    *priceText = price;
    // The level label is the result, while the price and the button go out through pointers, which
    // are written unchecked and so must not be null.
    return level;
}

// One popup serves all the sources: the map's buttons open it with the key of the source, so the
// title starts empty and the labels are handed over to be filled. The item area ends at y = 10 and
// the first upgrade button starts at -10, so a taller area would run into the rows.
MapSourcePopup* BuildSourcePopup(GameObject* canvas) {
    PopupFrame f = MakePopupFrame(canvas, "MapSourcePopup", {1100, 820}, "");
    GameObject* content = MakeContainer(f.panel, "purchaseContent", {0, 145}, {900, 270});
    Label* speedPrice = nullptr;
    Label* capacityPrice = nullptr;
    Button* speed = nullptr;
    Button* capacity = nullptr;
    Label* speedLevel = UpgradeRow(f.panel, -55, "SPEED", "UpgradeSpeed", &speedPrice, &speed);
    Label* capacityLevel =
        UpgradeRow(f.panel, -175, "CAPACITY", "UpgradeCapacity", &capacityPrice, &capacity);
    // The two rows come out of UpgradeRow with nameless labels, and these names tell them apart in
    // the object tree.
    speedLevel->gameObject()->SetName("speedLevelText");
    speedPrice->gameObject()->SetName("speedPriceText");
    capacityLevel->gameObject()->SetName("capacityLevelText");
    capacityPrice->gameObject()->SetName("capacityPriceText");
    Button* drive = MakeButton(f.panel, "Drive", "DRIVE", {0, -320}, {420, 100}, kDriveColor);

    // Has to come before the assignments and listeners below, since it creates the component they
    // refer to.
    auto* popup = Finish<MapSourcePopup>(f);
    popup->_headerText = f.header;
    popup->_purchaseContent = content;
    popup->_speedLevelText = speedLevel;
    popup->_speedPriceText = speedPrice;
    popup->_capacityLevelText = capacityLevel;
    popup->_capacityPriceText = capacityPrice;
    // The pointer is captured by value, because the local variable is gone long before a button is
    // tapped.
    speed->onClick.AddListener(popup, [popup] { popup->UpgradeSpeed(); });
    capacity->onClick.AddListener(popup, [popup] { popup->UpgradeCapacity(); });
    drive->onClick.AddListener(popup, [popup] { popup->Drive(); });
    return popup;
}

// Like the source popup, it is shared by all factories and gets its title later.
MapFactoryPopup* BuildFactoryPopup(GameObject* canvas) {
    // Deliveries on the left, products on the right, side by side.
    PopupFrame f = MakePopupFrame(canvas, "MapFactoryPopup", {1500, 760}, "");
    MakeLabel(f.panel, "importCaption", "DELIVER", {-360, 200}, {600, 50}, 36);
    // The halves mirror each other about the centre: this one covers -700 to -20 and the other 20
    // to 700. That leaves a gap of 40 for the divider.
    GameObject* imports = MakeContainer(f.panel, "importContent", {-360, 20}, {680, 270});
    MakeLabel(f.panel, "exportCaption", "LOAD", {360, 200}, {600, 50}, 36);
    GameObject* exports = MakeContainer(f.panel, "exportContent", {360, 20}, {680, 270});
    Image* divider = UiFactory::Image(f.panel, "divider", {}, kNeutralColor);
    UiFactory::Place(divider, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {4, 360});
    // The divider is only decoration, so it must not catch taps.
    divider->SetRaycastTarget(false);
    Button* drive = MakeButton(f.panel, "Drive", "DRIVE", {0, -270}, {420, 100}, kDriveColor);
    auto* popup = Finish<MapFactoryPopup>(f);
    popup->_headerText = f.header;
    popup->_importContent = imports;
    popup->_exportContent = exports;
    drive->onClick.AddListener(popup, [popup] { popup->Drive(); });
    return popup;
}

// The one popup with both a build and a drive button; they sit 230 to either side of the centre,
// which leaves 80 between them.
MapBuildingPopup* BuildBuildingPopup(GameObject* canvas) {
    PopupFrame f = MakePopupFrame(canvas, "MapBuildingPopup", {1200, 760}, "");
    MakeLabel(f.panel, "buildingCaption", "DELIVER TO BUILD", {0, 210}, {800, 50}, 36);
    GameObject* content = MakeContainer(f.panel, "buildingContent", {0, 50}, {1100, 250});
    Button* build = MakeButton(f.panel, "Build", "BUILD", {-230, -250}, {380, 100}, kUpgradeColor);
    Button* drive = MakeButton(f.panel, "Drive", "DRIVE", {230, -250}, {380, 100}, kDriveColor);
    auto* popup = Finish<MapBuildingPopup>(f);
    popup->_headerText = f.header;
    popup->_buildingContent = content;
    build->onClick.AddListener(popup, [popup] { popup->Build(); });
    drive->onClick.AddListener(popup, [popup] { popup->Drive(); });
    return popup;
}

// There is a single market, so the title is fixed and the sell items are made here, when the scene
// is built, rather than for a key on opening.
MapMarketPopup* BuildMarketPopup(GameObject* canvas) {
    PopupFrame f = MakePopupFrame(canvas, "MapMarketPopup", {1600, 700}, "MARKET");
    GameObject* items = MakeContainer(f.panel, "sellContent", {0, 40}, {1500, 250});
    std::vector<ResourceSellItem*> sellItems;
    // Every resource of the catalog has a sale price, so each one gets an item.
    for (const auto& [type, resource] : GameData::resources) {
        GameObject* o = Resources::Instantiate(SellItemPath(type), Vector3(0.0f), math::Identity(), items);
        // A resource whose item cannot be made is left out, so the list may be shorter than the
        // catalog and its positions must not be used as catalog positions.
        if (!o) continue;
        o->SetName(EnumLowerName(type));
        sellItems.push_back(o->GetComponent<ResourceSellItem>());
    }
    // Runs after the loop so that the row is laid out with all its items in place.
    ItemRow::Arrange(items);
    Button* drive = MakeButton(f.panel, "Drive", "DRIVE", {0, -240}, {420, 100}, kDriveColor);
    auto* popup = Finish<MapMarketPopup>(f);
    popup->_headerText = f.header;
    popup->_sellItems = sellItems;
    drive->onClick.AddListener(popup, [popup] { popup->Drive(); });
    return popup;
}

// The wording is the same for any destination, so the component is given no labels to fill, just
// its two buttons. MapUI receives the popup from the scene.
MapTeleportPopup* BuildTeleportPopup(GameObject* canvas) {
    PopupFrame f = MakePopupFrame(canvas, "MapTeleportPopup", {1100, 600}, "ON THE ROAD");
    MakeLabel(f.panel, "teleportText", "Drive there yourself, or watch a video\nand be parked there at once.",
              {0, 60}, {1000, 140}, 40);
    Button* drive = MakeButton(f.panel, "Drive", "DRIVE", {-230, -170}, {380, 110}, kDriveColor);
    Button* ads = MakeButton(f.panel, "PlayAds", "TELEPORT", {230, -170}, {380, 110}, kAdsColor);
    auto* popup = Finish<MapTeleportPopup>(f);
    drive->onClick.AddListener(popup, [popup] { popup->Drive(); });
    ads->onClick.AddListener(popup, [popup] { popup->PlayAds(); });
    return popup;
}

// The garage button opens it without a key. The only way on is the single button; the close button
// from the frame serves as the refusal.
MapGaragePopup* BuildGaragePopup(GameObject* canvas) {
    PopupFrame f = MakePopupFrame(canvas, "MapGaragePopup", {1100, 560}, "GARAGE");
    MakeLabel(f.panel, "garageText", "Back to the garage?\nThe cargo on your trailers stays behind.", {0, 40},
              {1000, 140}, 40);
    Button* go = MakeButton(f.panel, "Continue", "CONTINUE", {0, -160}, {420, 110}, kDriveColor);
    auto* popup = Finish<MapGaragePopup>(f);
    go->onClick.AddListener(popup, [popup] { popup->Continue(); });
    return popup;
}

}  // namespace

// Builds the popups on one canvas, all of them hidden on return. The result merely points at
// components that live on that canvas's objects. It has to run before the destination buttons are
// wired, because their listeners capture these pointers by value.
Popups BuildPopups(GameObject* canvas) {
    Popups p;
    p.source = BuildSourcePopup(canvas);
    p.factory = BuildFactoryPopup(canvas);
    p.building = BuildBuildingPopup(canvas);
    p.market = BuildMarketPopup(canvas);
    p.teleport = BuildTeleportPopup(canvas);
    p.garage = BuildGaragePopup(canvas);
    return p;
}

}  // namespace MapScene
