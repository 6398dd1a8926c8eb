/*
 * Builds the garage's interface on two canvases: the screen itself, and a higher one for the pause
 * popup and settings panel. BuildGarageScreen first makes sure the flat button pictures are
 * registered, then builds the upper panel, the bottom bar and the top bar. Each builder creates
 * its widgets, stores the ones that change in a view component (GarageUI or GarageBottomView) and
 * wires the clicks to that component's methods, so the layout lives here and the behaviour in the
 * views. The sizes depend on one another through the constants at the top.
 */
#include "content/scenes/GarageScreen.h"

#include <cctype>

#include "content/scenes/SettingsPanel.h"
#include "content/ui/PausePopup.h"
#include "content/ui/RowLayout.h"
#include "core/ui/GamePausePopup.h"
#include "core/ui/MoneyDisplay.h"
#include "garage/GarageBottomView.h"
#include "garage/GarageTruckFigures.h"
#include "garage/GarageUI.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "settings/SettingsUI.h"

// Interface space: origin lower-left, y up. Layout in reference pixels of a 1920x1080 canvas.
namespace {

constexpr Color kPanel = Color::Rgba32(22, 27, 34, 215);
constexpr Color kGreen = Color::Rgba32(46, 160, 67);
constexpr Color kOrange = Color::Rgba32(230, 126, 34);
constexpr Color kGray = Color::Rgba32(90, 98, 110);

// The bottom bar is kBarHeight tall; the action button (play, purchase, locked) stands on it
// from kActionBottom to kActionTop. The upper part hangs from kUpperTop below the canvas's top
// edge, under the money and the pause and settings buttons.
constexpr float kBarHeight = 230.0f;
// Both heights are measured from the canvas's bottom edge: the button spans 246 to 366.
constexpr float kActionBottom = kBarHeight + 16.0f;
constexpr float kActionTop = kActionBottom + 120.0f;
constexpr float kUpperTop = 150.0f;
constexpr float kTabHeight = 80.0f;
constexpr float kRowHeight = 76.0f;
constexpr float kRowStep = 84.0f;
// Tabs, a gap and four rows with their top margin: ends 14 above kActionTop on a canvas 966 tall.
constexpr float kUpperHeight = kTabHeight + 10.0f + 10.0f + 4 * kRowStep;
// Stops the build if the upper part would reach the action button. Now its bottom edge is at 966 -
// 150 - 436 = 380, against 366; a fifth row of 84 would fail.
static_assert(966.0f - kUpperTop - kUpperHeight > kActionTop);

// A flat-coloured picture, large enough that filtering at its edges samples only itself.
SpriteLibrary::Picture SolidPicture(int r, int g, int b) {
    // The pixels are appended as four bytes each, red, green, blue and full alpha, 4096 bytes in
    // total. The channels are cast to bytes, so they must lie within 0 to 255.
    SpriteLibrary::Picture picture{32, 32, {}};
    for (int i = 0; i < 32 * 32; ++i)
        picture.rgba.insert(picture.rgba.end(),
                            {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255});
    return picture;
}

// The label belongs to a child of the button, not to the button object itself.
Label* Caption(Button* button) {
    return button->gameObject()->GetComponentInChildren<Label>(true);
}

// The colour tints the button's image. Buttons with one of the flat sprites pass white, so that
// the picture keeps its own colour; those without a sprite get their look from the colour alone.
Button* TextButton(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                   Color color, const std::string& sprite = {}) {
    Button* b = UiFactory::Button(parent, name, text, sprite);
    b->GetComponent<Image>()->SetColor(color);
    if (Label* l = Caption(b)) l->SetFontSize(fontSize);
    return b;
}

std::string Capitalised(std::string word) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold. An empty word is returned as it is.
    if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

void BuildTopBar(GameObject* canvas, GameObject* popupCanvas) {
    // The panels are 370 wide, so the coins span x = 40 to 410 and the skips start at 440, leaving
    // a gap of 30.
    for (auto [name, currency, x] : {std::tuple{"coinsText", Currency::Coins, 40.0f},
                                     std::tuple{"skipsText", Currency::Skips, 440.0f}}) {
        Image* back = UiFactory::Image(canvas, std::string(name) + "Panel", {}, kPanel);
        UiFactory::Place(back, {0, 1}, {0, 1}, {x, -30}, {370, 90});
        back->SetRaycastTarget(false);
        Label* label = UiFactory::Label(back->gameObject(), name, "", 48);
        if (currency == Currency::Skips) label->SetSpriteAsset("skip");
        label->gameObject()->AddComponent<MoneyDisplay>()->_currency = currency;
    }

    // The pause popup and the settings panel, closed until their buttons open them.
    GamePausePopup* pause = BuildPausePopup(popupCanvas);
    // Both are built before the buttons, whose click handlers need the pointers.
    SettingsUI* settings = BuildSettingsPanel(popupCanvas);

    BuildPauseButton(canvas, pause, {1, 1}, {-40, -30});
    Button* openSettings = TextButton(canvas, "Open:SettingsUI", "Settings", 40, kPanel);
    // The lower edge lies 30 + 110 = 140 below the canvas top, just clear of the upper part, which
    // starts at 150. A taller button would run into the tabs.
    UiFactory::Place(openSettings, {1, 1}, {1, 1}, {-170, -30}, {240, 110});
    openSettings->onClick.AddListener(settings, [settings] { settings->Open(); });
}

GarageBottomView* BuildBottomBar(GameObject* canvas, const std::vector<std::string>& vehicleKeys,
                                 const std::vector<std::string>& trailerKeys) {
    Image* bar = UiFactory::Image(canvas, "GarageBottomView", {}, kPanel);
    // Anchored to both lower corners with no extra width, so the bar follows the canvas width
    // while its height stays fixed.
    UiFactory::Place(bar, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kBarHeight});
    GameObject* barObject = bar->gameObject();
    auto* view = barObject->AddComponent<GarageBottomView>();
    view->_orangeButtonImage = kOrangeButtonSprite;
    view->_grayButtonImage = kGrayButtonSprite;

    // Both sections fill the same area, so they would overlap if shown together. The size is the
    // bar's less 180 on either side for the arrows and 20 above and below: 190 tall, enough for
    // the 170 of the buttons.
    auto section = [&](const std::string& name, float spacing) {
        RectTransform* rt = UiFactory::Object(barObject, name);
        UiFactory::Place(rt, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-360, -40});
        rt->gameObject()->AddComponent<RowLayout>()->spacing = spacing;
        return rt->gameObject();
    };
    view->_vehicleSection = section("vehicleSection", 12.0f);
    for (const std::string& key : vehicleKeys) {
        Button* b = TextButton(view->_vehicleSection, key, GarageItemCaption(key), 44, Color::White(),
                               kGrayButtonSprite);
        b->GetComponent<RectTransform>()->SetSizeDelta({280, 170});
        // The key is captured by value, because the handler outlives the loop and the caller's
        // list.
        b->onClick.AddListener(view, [view, key] { view->SelectVehicle(key); });
        // Images are stored in key order, so index i here is the truck at index i of vehicleKeys.
        // The trailer loop below does the same with trailerKeys.
        view->_vehicleButtons.push_back(b->GetComponent<Image>());
    }
    // The longest row, the ten trailers of the biggest truck, fits between the arrows on the
    // narrowest canvas (1663 reference pixels wide on a 4:3 screen, 1303 between the arrows).
    view->_trailerSection = section("trailerSection", 6.0f);
    for (const std::string& key : trailerKeys) {
        Button* b = TextButton(view->_trailerSection, key, GarageItemCaption(key), 22, Color::White(),
                               kGrayButtonSprite);
        // Ten buttons of 124 with nine gaps of 6 take 1294 of the 1303 available. An eleventh, or
        // a width of 125, would no longer fit.
        b->GetComponent<RectTransform>()->SetSizeDelta({124, 170});
        b->onClick.AddListener(view, [view, key] { view->SelectTrailer(key); });
        view->_trailerButtons.push_back(b->GetComponent<Image>());
    }
    // The garage opens on the trucks.
    view->_trailerSection->SetActive(false);

    // The arrow objects are what the view shows and hides; the buttons inside call it.
    auto arrow = [&](const std::string& holder, const std::string& name, const char* sprite, float x,
                     Vector2 anchor) {
        RectTransform* rt = UiFactory::Object(barObject, holder);
        // The single anchor serves both sides, with the sign of x pointing inwards. An arrow
        // covers 40 to 170 from its edge, 10 short of where the sections begin.
        UiFactory::Place(rt, anchor, anchor, {x, 0}, {130, 170});
        Button* b = UiFactory::Button(rt->gameObject(), name, {}, sprite);
        b->GetComponent<RectTransform>()->Stretch();
        return std::pair{rt->gameObject(), b};
    };
    auto [left, previous] = arrow("leftArrowButton", "Previous", "arrow_left", 40, {0, 0.5f});
    auto [right, next] = arrow("rightArrowButton", "Next", "arrow_right", -40, {1, 0.5f});
    previous->onClick.AddListener(view, [view] { view->Previous(); });
    next->onClick.AddListener(view, [view] { view->Next(); });
    view->_leftArrowButton = left;
    view->_rightArrowButton = right;

    Button* change = TextButton(barObject, "ChangeSection", "Trucks / Trailers", 40, kGray);
    // The pivot is the button's lower left corner and the anchor the bar's upper left one, so the
    // button stands 16 above the bar although it is the bar's child. That puts it level with the
    // action button.
    UiFactory::Place(change, {0, 1}, {0, 1}, {0, 0}, {40, 16}, {420, 100});
    change->onClick.AddListener(view, [view] { view->ChangeSection(); });

    // Play, purchase and locked share one place above the bar's right end; the locked marker is
    // the last sibling, so it lies on top and takes the taps meant for the others.
    auto action = [&](const std::string& name, const std::string& text, Color color) {
        Button* b = TextButton(barObject, name, text, 52, color);
        // The constants count from the canvas bottom but the anchor is the bar's top, hence the
        // subtraction: 246 - 230 = 16 above the bar, and 366 - 246 = 120 tall.
        UiFactory::Place(b, {1, 1}, {1, 1}, {1, 0}, {-40, kActionBottom - kBarHeight},
                         {420, kActionTop - kActionBottom});
        return b;
    };
    Button* play = action("playButton", "PLAY", kGreen);
    play->onClick.AddListener(view, [view] { view->Play(); });
    Button* purchase = action("purchaseButton", "0 <sprite=0>", kOrange);
    purchase->onClick.AddListener(view, [view] { view->Purchase(); });
    Button* locked = action("lockedButton", "Buy the truck first", kGray);
    // Smaller than the 52 the other two use, since this text is longer and the width is the same
    // 420.
    if (Label* l = Caption(locked)) l->SetFontSize(38);
    view->_playButton = play->gameObject();
    view->_purchaseButton = purchase->gameObject();
    view->_lockedButton = locked->gameObject();
    // Hidden at first, because an active marker would block the two buttons beneath it.
    view->_lockedButton->SetActive(false);
    return view;
}

GarageUI* BuildUpperPart(GameObject* canvas) {
    RectTransform* holder = UiFactory::Object(canvas, "GarageUI");
    holder->Stretch();
    // The component sits on the holder rather than on upperCenterPart, so deactivating the part
    // does not deactivate GarageUI with it.
    auto* ui = holder->gameObject()->AddComponent<GarageUI>();
    ui->blueButtonImage = kBlueButtonSprite;
    ui->orangeButtonImage = kOrangeButtonSprite;
    ui->grayButtonImage = kGrayButtonSprite;

    RectTransform* part = UiFactory::Object(holder->gameObject(), "upperCenterPart");
    // Between the top bar and the action button above the bottom bar's right end, on the
    // shortest canvas the game meets (966 reference pixels tall on a 20:9 screen): its bottom
    // edge stays above kActionTop there.
    UiFactory::Place(part, {1, 1}, {1, 1}, {1, 1}, {-40, -kUpperTop}, {540, kUpperHeight});
    ui->upperCenterPart = part->gameObject();

    // The order matters: the code below fills upperParts[0] with the upgrade rows and
    // upperParts[1] with the odometer and figures, and the same index goes to ChangeUpperPanel.
    const std::vector<std::string> tabs = {"Upgrades", "Truck"};
    for (size_t i = 0; i < tabs.size(); ++i) {
        const int index = static_cast<int>(i);
        Button* tab = TextButton(part->gameObject(), "ChangeUpperPanel:" + std::to_string(i), tabs[i], 40,
                                 Color::White(), kBlueButtonSprite);
        // Two tabs of 265 at a step of 275 fill the part's width exactly: 275 + 265 = 540. A third
        // tab needs narrower ones.
        UiFactory::Place(tab, {0, 1}, {0, 1}, {static_cast<float>(i) * 275.0f, 0}, {265, kTabHeight});
        tab->onClick.AddListener(ui, [ui, index] { ui->ChangeUpperPanel(index); });
        Image* panel = UiFactory::Image(part->gameObject(), tabs[i] + "Panel", {}, kPanel);
        // The panels lie on top of each other, filling the part below the tabs. Taking 80 + 10 off
        // the height of 436 leaves 346, which is the top margin of 10 plus four row steps of 84.
        UiFactory::Place(panel, {0, 0}, {1, 1}, {0.5f, 0}, {0, 0}, {0, -(kTabHeight + 10)});
        ui->upperParts.push_back(UpperElement{tab->GetComponent<Image>(), panel->gameObject()});
    }

    // One line per upgrade: its name, "level / 10", and a button that shows the price.
    GameObject* upgrades = ui->upperParts[0].panel;
    float y = -10.0f;
    // The rows come from the enum itself, so a new upgrade type gets a row without a change here,
    // but kUpperHeight has room for four and must grow with it.
    for (const auto& member : EnumMembers<UpgradeType>::list) {
        const std::string name(member.name);
        RectTransform* row = UiFactory::Object(upgrades, name);
        // A row is the panel's width less 40, so 500. The title takes 0 to 180, the level 180 to
        // 290 and the button the last 200, from 300 on.
        UiFactory::Place(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {-40, kRowHeight});
        Label* title = UiFactory::Label(row->gameObject(), "Title", name, 38);
        UiFactory::Place(title, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {180, kRowHeight});
        title->SetAlignment(Label::Alignment::Left);
        Label* level = UiFactory::Label(row->gameObject(), "levelText", "0 / 10", 34);
        UiFactory::Place(level, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {180, 0}, {110, kRowHeight});
        level->SetAlignment(Label::Alignment::Left);
        Button* buy = TextButton(row->gameObject(), "UpgradeVehicle:" + name, "500 <sprite=0>", 38, kOrange);
        UiFactory::Place(buy, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {200, kRowHeight - 8});
        buy->onClick.AddListener(ui, [ui, name] { ui->UpgradeVehicle(name); });
        ui->upgradeElements.push_back(UpgradeElement{member.value, level, Caption(buy)});
        // With y pointing up, rows go down by subtracting: they start at -10, -94, -178 and -262,
        // and the last one ends at -338, inside the panel's 346.
        y -= kRowStep;
    }

    GameObject* truck = ui->upperParts[1].panel;
    Label* odometerTitle = UiFactory::Label(truck, "OdometerTitle", "Odometer", 34);
    // This panel is stacked by hand, measured down from its top: the title covers 16 to 60, the
    // odometer 60 to 124 and the figures 140 to 320. Enlarging one means moving those below it.
    UiFactory::Place(odometerTitle, {0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-60, 44});
    odometerTitle->SetAlignment(Label::Alignment::Left);
    Label* odometer = UiFactory::Label(truck, "odometer", "0.0 km", 52);
    UiFactory::Place(odometer, {0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-60, 64});
    odometer->SetAlignment(Label::Alignment::Left);
    ui->_odometer = odometer;
    Label* figures = UiFactory::Label(truck, "figuresText", "", 34);
    UiFactory::Place(figures, {0, 1}, {1, 1}, {0.5f, 1}, {0, -140}, {-60, 180});
    // Aligned to the top, so the text starts at the same height however many lines it has.
    figures->SetAlignment(Label::Alignment::TopLeft);
    // Attached to the panel itself, so it is inactive whenever the panel is.
    truck->AddComponent<GarageTruckFigures>()->_figuresText = figures;
    return ui;
}

}  // namespace

// Turns a catalog key into the text of its button. "trailer_timber_hitch_single" becomes "Timber"
// with "hitch single" on a second line, while keys without the prefix are just capitalised:
// "mimas" gives "Mimas" and "none" gives "None".
std::string GarageItemCaption(const std::string& key) {
    const std::string prefix = "trailer_";
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // plain prefix test.
    if (key.rfind(prefix, 0) != 0) return Capitalised(key);
    // trailer_<body>_<format...>
    const std::string rest = key.substr(prefix.size());
    const size_t cut = rest.find('_');
    // A trailer key with a body but no format stays on one line.
    if (cut == std::string::npos) return Capitalised(rest);
    std::string format = rest.substr(cut + 1);
    for (char& c : format)
        if (c == '_') c = ' ';
    return Capitalised(rest.substr(0, cut)) + "\n" + format;
}

GarageScreen BuildGarageScreen(const std::vector<std::string>& vehicleKeys,
                               const std::vector<std::string>& trailerKeys) {
    // The item and tab looks are flat colours.
    SpriteLibrary& sprites = SpriteLibrary::Current();
    // A name that already has a picture is left alone, so building the garage again adds nothing
    // and a picture registered earlier keeps its place.
    for (auto [name, r, g, b] :
         {std::tuple{kOrangeButtonSprite, 230, 126, 34}, std::tuple{kGrayButtonSprite, 70, 76, 86},
          std::tuple{kBlueButtonSprite, 41, 98, 170}})
        if (!sprites.Find(name)) sprites.Register(name, SolidPicture(r, g, b));
    GameObject* canvas = UiFactory::Canvas("GarageCanvas", 0);
    // The higher sort order puts the popups above the whole garage screen.
    GameObject* popups = UiFactory::Canvas("GaragePopupCanvas", 5);
    GarageScreen screen;
    // Later siblings lie on top, so the upper part, whose holder spans the entire canvas, goes in
    // before the two bars.
    screen.garageUi = BuildUpperPart(canvas);
    screen.bottomView = BuildBottomBar(canvas, vehicleKeys, trailerKeys);
    BuildTopBar(canvas, popups);
    return screen;
}
