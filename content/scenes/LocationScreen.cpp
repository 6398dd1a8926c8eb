/*
 * Builds the loading bay's interface in code: the crane controls, the loading button and four
 * popups, tied together by one PointUI that keeps pointers to them. Taps travel from a button's
 * listener to the PointUI, the crane view or a popup, which then change the labels and objects
 * whose pointers they were given here. Sibling order matters, since later objects lie over earlier
 * ones and take their taps. Object names matter too, because the key and gamepad bindings at the
 * end find controls by name.
 */
#include "content/scenes/LocationScreen.h"

#include <string>

#include "content/scenes/LocationIcons.h"
#include "content/scenes/MapSceneParts.h"
#include "content/ui/ControlBindings.h"
#include "core/ui/SliderDisplay.h"
#include "location/PointCraneView.h"
#include "location/PointLoadingPopup.h"
#include "location/PointSelectionPopup.h"
#include "location/PointTrailerPopup.h"
#include "location/PointUI.h"
#include "location/PointWarningPopup.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"

// Interface space: origin lower-left, y up, in reference pixels of a 1920x1080 canvas. A 20:9
// screen gives a canvas about 2150 wide and 970 high, so every popup stays below 900 high and
// the controls are anchored to the corners they belong to.
namespace {

using MapScene::MakeButton;
using MapScene::MakeLabel;

// The first five follow the map scene's palette, so a change there recolours this screen as well.
// The other three belong to this screen; kControl's alpha of 225 lets a little of the bay show
// through the crane pads.
constexpr Color kPanel = MapScene::kPanelColor;
constexpr Color kGreen = MapScene::kDriveColor;
constexpr Color kBlue = MapScene::kUpgradeColor;
constexpr Color kOrange = MapScene::kAdsColor;
constexpr Color kGray = MapScene::kNeutralColor;
constexpr Color kRed = Color::Rgba32(192, 57, 43);
constexpr Color kControl = Color::Rgba32(44, 52, 66, 225);
constexpr Color kInset = Color::Rgba32(24, 29, 38);

// Places a control by its centre relative to an anchor point of its parent.
void At(Component* c, Vector2 anchor, Vector2 centre, Vector2 size) {
    // With both anchors on one point the size is in plain pixels and does not stretch with the
    // parent. Anchor {1, 0}, centre {-130, 350} and size {180, 170} cover 40 to 220 pixels from
    // the right edge and 265 to 435 from the bottom.
    UiFactory::Place(c, anchor, anchor, {0.5f, 0.5f}, centre, size);
}

Image* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 centre,
               Vector2 size, Color color = Color::White()) {
    Image* image = UiFactory::Image(parent, name, sprite, color);
    // Pictures also sit on buttons, where one that took taps would keep them from the button
    // beneath.
    image->SetRaycastTarget(false);
    At(image, {0.5f, 0.5f}, centre, size);
    return image;
}

// Finds the label by its child name "Text" and gives null when there is no such child, so callers
// test the result. A caption that has been renamed is no longer found.
Label* Caption(Button* button) {
    GameObject* text = button->gameObject()->FindChild("Text");
    return text ? text->GetComponent<Label>() : nullptr;
}

// A popup: a dim layer named after its class that takes every tap outside the panel, the panel,
// its title, and (unless the popup has its own way out) a close button "Close".
struct Frame {
    // Carries the dim layer and the panel, and later the popup component; switching it off hides
    // the whole popup.
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    Label* header = nullptr;
    // Stays null when the frame is made without a cross, until the caller puts its own button
    // here.
    Button* close = nullptr;
};

// Makes the shared shell and leaves it active. The caller adds its content to the panel and then
// calls Finish, which attaches the behaviour and hides it.
Frame MakeFrame(GameObject* canvas, const std::string& name, Vector2 size, const std::string& title,
                bool closeCross = true) {
    Frame f;
    RectTransform* root = UiFactory::Object(canvas, name);
    root->Stretch();
    f.root = root->gameObject();
    // Made before the panel, so the panel and its buttons lie above it and still get their taps.
    Image* dimmer = UiFactory::Image(f.root, "dimmer", {}, Color::Rgba32(0, 0, 0, 160));
    UiFactory::Place(dimmer, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image* panel = UiFactory::Image(f.root, "panel", {}, kPanel);
    At(panel, {0.5f, 0.5f}, {0, 0}, size);
    f.panel = panel->gameObject();
    // A strip behind the title, so the header reads as one.
    Picture(f.panel, "headerStrip", {}, {0, 0.5f * size.y - 60}, {size.x, 120}, kInset);
    // Strip and title share a centre 60 below the panel's top, so the 120 high strip ends flush
    // with the edge. The title leaves 130 free at each side, and the cross reaches 108 in from the
    // right, so a long title does not run under it.
    f.header = MakeLabel(f.panel, "headerText", title, {0, 0.5f * size.y - 60}, {size.x - 260, 90}, 60);
    if (closeCross)
        f.close =
            MakeButton(f.panel, "Close", "X", {0.5f * size.x - 60, 0.5f * size.y - 60}, {96, 96}, kGray);
    return f;
}

template <class Popup>
Popup* Finish(const Frame& f) {
    // The last step of each popup builder. f.close has to be set by now, or the button gets no
    // listener. The caller fills in the popup's fields after this returns, when the popup is
    // already hidden.
    auto* popup = f.root->AddComponent<Popup>();
    if (f.close) f.close->onClick.AddListener(popup, [popup] { popup->Close(); });
    f.root->SetActive(false);
    return popup;
}

// A big choice button: an icon, a title and a line under it.
Button* ChoiceButton(GameObject* panel, const std::string& name, const std::string& icon,
                     const std::string& title, const std::string& line, Vector2 centre, Color color) {
    // The button's own caption is empty because the title and the line are separate labels. At 540
    // wide, two of these centred on -310 and 310 leave a gap of 80 between them.
    Button* b = MakeButton(panel, name, "", centre, {540, 400}, color);
    Picture(b->gameObject(), "icon", icon, {0, 70}, {170, 170});
    MakeLabel(b->gameObject(), "title", title, {0, -65}, {500, 70}, 56);
    MakeLabel(b->gameObject(), "line", line, {0, -135}, {500, 50}, 34);
    return b;
}

// The two choices report to the PointUI and not to the popup, which is why this builder needs `ui`
// and the other popups do not.
PointSelectionPopup* BuildSelectionPopup(GameObject* canvas, PointUI* ui) {
    Frame f = MakeFrame(canvas, "PointSelectionPopup", {1300, 700}, "HOW DO YOU LOAD?");
    Button* automatic = ChoiceButton(f.panel, "SelectAutomatic", "storage", "AUTOMATIC", "One unit a second",
                                     {-310, -50}, kGreen);
    Button* manual = ChoiceButton(f.panel, "SelectManual", "icon_crane", "CRANE", "Steer the crane yourself",
                                  {310, -50}, kBlue);
    // Over the crane choice, later in the hierarchy so it takes the taps meant for it.
    Image* lock = UiFactory::Image(f.panel, "tutorialLockPanel", {}, Color::Rgba32(52, 58, 70));
    // Same centre and size as the crane choice, so it hides that button exactly; move or resize
    // the two together.
    At(lock, {0.5f, 0.5f}, {310, -50}, {540, 400});
    Picture(lock->gameObject(), "icon", "icon_lock", {0, 70}, {150, 150}, Color::Rgba32(190, 195, 205));
    Label* locked = MakeLabel(lock->gameObject(), "title", "CRANE", {0, -65}, {500, 70}, 56);
    locked->SetColor(Color::Rgba32(170, 175, 185));
    MakeLabel(lock->gameObject(), "lockText", "Finish the tutorial first", {0, -135}, {500, 50}, 34);
    auto* popup = Finish<PointSelectionPopup>(f);
    // The cover is left active here, so the crane choice stays blocked until the popup switches
    // this object off.
    popup->_tutorialLockPanel = lock->gameObject();
    automatic->onClick.AddListener(ui, [ui] { ui->SelectAutomatic(); });
    manual->onClick.AddListener(ui, [ui] { ui->SelectManual(); });
    return popup;
}

// A label that starts empty and has a sprite asset, so the text set later can mix words with
// icons. Buttons that use one get an empty caption of their own, or the two texts would overlap.
Label* InfoLine(GameObject* panel, const std::string& name, Vector2 centre, Vector2 size, float fontSize,
                const std::string& sprites) {
    Label* l = MakeLabel(panel, name, "", centre, size, fontSize);
    l->SetSpriteAsset(sprites);
    return l;
}

PointLoadingPopup* BuildLoadingPopup(GameObject* canvas) {
    // The title is empty because the popup writes it through _headerText; the popups with a fixed
    // title do not pass their header on.
    Frame f = MakeFrame(canvas, "PointLoadingPopup", {1400, 840}, "");
    // The resource on the left with its price and stock, the trailer and its fill on the right.
    Picture(f.panel, "resourceWell", {}, {-400, 125}, {500, 270}, kInset);
    Image* resource = Picture(f.panel, "resourceImage", {}, {-530, 175}, {160, 160});
    Label* name = MakeLabel(f.panel, "resourceText", "", {-290, 210}, {260, 70}, 50);
    name->SetAlignment(Label::Alignment::Left);
    Label* require = InfoLine(f.panel, "requireText", {-290, 145}, {260, 60}, 36, "coin");
    require->SetAlignment(Label::Alignment::Left);
    Label* available = InfoLine(f.panel, "availableText", {-400, 35}, {460, 60}, 40, "storage");
    Picture(f.panel, "trailerWell", {}, {290, 125}, {620, 270}, kInset);
    Image* trailer = Picture(f.panel, "trailerImage", {}, {290, 185}, {300, 150});
    Label* fill = InfoLine(f.panel, "trailerText", {290, 50}, {580, 110}, 42, "storage");

    // Both ends of the range are zero, so the slider has nowhere to move until a real maximum is
    // set.
    Slider* slider = UiFactory::Slider(f.panel, "slider", 0.0f, 0.0f, true);
    At(slider, {0.5f, 0.5f}, {-60, -120}, {1020, 56});
    // The handle is looked up by its child name; without it the slider just keeps its default
    // look.
    if (GameObject* handle = slider->gameObject()->FindChild("Handle")) {
        handle->GetComponent<RectTransform>()->SetSizeDelta({56.0f, 24.0f});
        handle->GetComponent<Image>()->SetSprite("circle");
    }
    // The slider ends at x 450 and this label starts at 480, so the number stays clear of the
    // handle at full travel.
    Label* value = MakeLabel(f.panel, "sliderValueText", "0", {555, -120}, {150, 70}, 50);
    value->SetSpriteAsset("storage");
    auto* display = slider->gameObject()->AddComponent<SliderDisplay>();
    display->_valueText = value;

    Button* action = MakeButton(f.panel, "actionButton", "", {-330, -300}, {600, 130}, kGreen);
    Label* actionText = InfoLine(action->gameObject(), "actionText", {0, 0}, {580, 110}, 44, "coin");
    Button* ads = MakeButton(f.panel, "adsButton", "", {330, -300}, {600, 130}, kOrange);
    Label* adsText = InfoLine(ads->gameObject(), "adsText", {0, 0}, {580, 110}, 42, "icon_video");

    // The component exists only from here on, so the widgets are kept in locals above and handed
    // over now. The listeners come after the fields, so that no event reaches a popup whose labels
    // are still null.
    auto* popup = Finish<PointLoadingPopup>(f);
    popup->_resourceImage = resource;
    popup->_trailerImage = trailer;
    popup->_headerText = f.header;
    popup->_resourceText = name;
    popup->_requireText = require;
    popup->_availableText = available;
    popup->_trailerText = fill;
    popup->_actionText = actionText;
    popup->_adsText = adsText;
    popup->_slider = slider;
    popup->_actionButton = action->gameObject();
    popup->_adsButton = ads->gameObject();
    // The new value is dropped from the call; the popup has _slider to read it from.
    slider->onValueChanged.AddListener(popup, [popup](float) { popup->OnSliderValueChanged(); });
    action->onClick.AddListener(popup, [popup] { popup->StartProcess(); });
    ads->onClick.AddListener(popup, [popup] { popup->PlayAds(); });
    return popup;
}

// Shows the cargo aboard, the trailer and the cargo needed side by side. The three pictures and
// the sell button's text are blank here and are filled through the popup's fields.
PointWarningPopup* BuildWarningPopup(GameObject* canvas) {
    Frame f = MakeFrame(canvas, "PointWarningPopup", {1300, 820}, "OTHER CARGO ABOARD");
    Picture(f.panel, "cargoRow", {}, {0, 135}, {1160, 250}, kInset);
    Image* actual = Picture(f.panel, "resourceActualImage", {}, {-430, 165}, {150, 150});
    MakeLabel(f.panel, "actualCaption", "ABOARD", {-430, 50}, {300, 50}, 34);
    Image* trailer = Picture(f.panel, "trailerImage", {}, {0, 165}, {300, 150});
    MakeLabel(f.panel, "trailerCaption", "YOUR TRAILER", {0, 50}, {340, 50}, 34);
    Image* selected = Picture(f.panel, "resourceSelectedImage", {}, {430, 165}, {150, 150});
    MakeLabel(f.panel, "selectedCaption", "NEEDED HERE", {430, 50}, {300, 50}, 34);
    MakeLabel(f.panel, "warningText",
              "Your trailer carries other cargo than this bay takes.\n"
              "Throw it away, or watch a video and sell it all at half price.",
              {0, -85}, {1200, 120}, 36);
    Button* discard = MakeButton(f.panel, "DeleteCargo", "DISCARD", {-310, -290}, {560, 130}, kRed);
    if (Label* l = Caption(discard)) l->SetFontSize(48);
    Button* sell = MakeButton(f.panel, "PlayAds", "", {310, -290}, {560, 130}, kOrange);
    Label* sellText = InfoLine(sell->gameObject(), "sellText", {0, 0}, {540, 110}, 44, "icon_video");
    auto* popup = Finish<PointWarningPopup>(f);
    popup->_resourceActualImage = actual;
    popup->_resourceSelectedImage = selected;
    popup->_trailerImage = trailer;
    popup->_sellText = sellText;
    discard->onClick.AddListener(popup, [popup] { popup->DeleteCargo(); });
    sell->onClick.AddListener(popup, [popup] { popup->PlayAds(); });
    return popup;
}

PointTrailerPopup* BuildTrailerPopup(GameObject* canvas) {
    // Without the cross, f.close comes back null and the OK button below takes its place.
    Frame f = MakeFrame(canvas, "PointTrailerPopup", {1100, 640}, "NO TRAILER", /*closeCross=*/false);
    Picture(f.panel, "truckWell", {}, {0, 80}, {420, 180}, kInset);
    Picture(f.panel, "truckImage", "icon_truck", {0, 80}, {150, 150}, Color::Rgba32(200, 205, 215));
    MakeLabel(f.panel, "trailerText",
              "Your truck has no trailer hitched.\nPick one in the garage to carry cargo.", {0, -75},
              {1000, 120}, 38);
    // Stored in f.close before Finish runs, so Finish wires it to Close like any cross.
    f.close = MakeButton(f.panel, "Close", "OK", {0, -220}, {420, 120}, kGreen);
    if (Label* l = Caption(f.close)) l->SetFontSize(52);
    return Finish<PointTrailerPopup>(f);
}

// An icon with a caption under it, filling its parent (a button's picture).
GameObject* IconWithCaption(GameObject* parent, const std::string& name, const std::string& icon,
                            const std::string& caption, float iconSize) {
    // The group exists so that icon and caption can be shown or hidden as one object, which the
    // hook button and the controls toggle use to swap their two faces.
    RectTransform* group = UiFactory::Object(parent, name);
    group->Stretch();
    Image* image = UiFactory::Image(group->gameObject(), "icon", icon);
    image->SetRaycastTarget(false);
    // The icon hangs 10 below the top edge and the caption covers 6 to 46 above the bottom. An
    // icon 60 smaller than the button's height therefore ends 50 above the bottom, just clear of
    // the text: 110 on a button 170 high.
    UiFactory::Place(image, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {iconSize, iconSize});
    Label* text = UiFactory::Label(group->gameObject(), "caption", caption, 30);
    UiFactory::Place(text, {0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {0, 40});
    return group->gameObject();
}

// `use` is the crane view's method for one motion, and `axis` the direction, 1 or -1, that this
// pad sends to it. Two pads with the same method and opposite signs make up one motion.
HoldButton* CraneButton(GameObject* parent, PointCraneView* view, void (PointCraneView::*use)(int),
                        const std::string& name, int axis, const std::string& icon,
                        const std::string& caption, Vector2 anchor, Vector2 centre, Vector2 size) {
    // The direction becomes part of the name, as in "CraneRotate:-1", which tells the two pads of
    // a motion apart and is the name the key bindings use.
    HoldButton* b = UiFactory::HoldButton(parent, name + ":" + std::to_string(axis));
    b->GetComponent<Image>()->SetColor(kControl);
    At(b, anchor, centre, size);
    IconWithCaption(b->gameObject(), "face", icon, caption, size.y - 60);
    // Pressing sends the direction and letting go sends 0 to the same method, so the motion lasts
    // as long as the pad is held.
    b->onDown.AddListener(view, [view, use, axis] { (view->*use)(axis); });
    b->onUp.AddListener(view, [view, use] { (view->*use)(0); });
    return b;
}

// A caption on a dark pill, readable over any part of the bay.
void GroupCaption(GameObject* parent, const std::string& name, const std::string& text, Vector2 anchor,
                  Vector2 centre) {
    Image* pill = UiFactory::Image(parent, name, {}, Color::Rgba32(22, 27, 34, 200));
    pill->SetRaycastTarget(false);
    At(pill, anchor, centre, {120, 46});
    UiFactory::Label(pill->gameObject(), "Text", text, 30);
}

// One unit of stock onto the conveyor: the resource's name and the stock it draws on.
Button* StockButton(GameObject* view, const std::string& name, const std::string& typeName,
                    const std::string& amountName, Color color, Label** typeText, Label** amountText) {
    // The two labels are returned through typeText and amountText, so the caller can pass the
    // addresses of the view's own fields. Both pointers must be valid.
    Button* b = UiFactory::Button(view, name);
    b->GetComponent<Image>()->SetColor(color);
    At(b, {0.5f, 1}, {0, -115}, {520, 150});
    *typeText = UiFactory::Label(b->gameObject(), typeName, "", 50);
    // Inset 10 at each side, this line covers 12 to 76 below the top of the 150 high button; the
    // amount starts at 78, so the two lines do not touch.
    UiFactory::Place(*typeText, {0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-20, 64});
    *amountText = UiFactory::Label(b->gameObject(), amountName, "", 42);
    (*amountText)->SetSpriteAsset("storage");
    UiFactory::Place(*amountText, {0, 0}, {1, 0}, {0.5f, 0}, {0, 14}, {-20, 58});
    Image* hint = UiFactory::Image(b->gameObject(), "hint", {}, Color::Rgba32(22, 27, 34, 200));
    hint->SetRaycastTarget(false);
    // Pivoted on its top edge and placed 8 below the button's bottom, so it hangs outside the
    // button.
    UiFactory::Place(hint, {0, 0}, {1, 0}, {0.5f, 1}, {0, -8}, {0, 46});
    UiFactory::Label(hint->gameObject(), "Text", "One unit onto the conveyor", 30);
    return b;
}

// vehicleControls may be null when there is no gameplay canvas; it is only stored here. The view
// component is added before any control because the listeners capture its pointer.
PointCraneView* BuildCraneView(GameObject* canvas, GameObject* vehicleControls,
                               const LocationScreenActions& actions) {
    RectTransform* root = UiFactory::Object(canvas, "PointCraneView");
    root->Stretch();
    GameObject* o = root->gameObject();
    auto* view = o->AddComponent<PointCraneView>();
    view->_vehicleControlView = vehicleControls;

    // The crane's controls take the places of the driving controls: the jib on the left where the
    // steering is, lift and hook on the right where the pedals are.
    RectTransform* controls = UiFactory::Object(o, "craneControlView");
    controls->Stretch();
    GameObject* c = controls->gameObject();
    // Offsets count from the canvas's lower corners, so each group keeps its place under a thumb
    // whatever the screen's width.
    const Vector2 left(0, 0), right(1, 0);
    const Vector2 wide(170, 140);
    CraneButton(c, view, &PointCraneView::CraneRotate, "CraneRotate", -1, "arrow_left", "TURN", left,
                {130, 250}, wide);
    CraneButton(c, view, &PointCraneView::CraneRotate, "CraneRotate", 1, "arrow_right", "TURN", left,
                {490, 250}, wide);
    CraneButton(c, view, &PointCraneView::CraneMove, "CraneMove", 1, "arrow_up", "OUT", left, {310, 400},
                wide);
    CraneButton(c, view, &PointCraneView::CraneMove, "CraneMove", -1, "arrow_down", "IN", left, {310, 100},
                wide);
    GroupCaption(c, "jibCaption", "JIB", left, {310, 250});
    // The hook button is 380 wide, exactly the span of the two spin pads below it with their gap
    // of 20. The group reaches 620 in from the right, so the loading button, 200 to each side of
    // the middle, stays clear on a canvas of 1640 or wider.
    const Vector2 square(180, 170);
    CraneButton(c, view, &PointCraneView::CraneLift, "CraneLift", 1, "arrow_up", "UP", right, {-130, 350},
                square);
    CraneButton(c, view, &PointCraneView::CraneLift, "CraneLift", -1, "arrow_down", "DOWN", right,
                {-130, 150}, square);
    CraneButton(c, view, &PointCraneView::CraneRotateHook, "CraneRotateHook", -1, "icon_rotate_left", "SPIN",
                right, {-530, 150}, square);
    CraneButton(c, view, &PointCraneView::CraneRotateHook, "CraneRotateHook", 1, "icon_rotate_right", "SPIN",
                right, {-330, 150}, square);
    Button* hook = UiFactory::Button(c, "CraneCatch");
    hook->GetComponent<Image>()->SetColor(Color::Rgba32(41, 98, 170, 235));
    At(hook, right, {-430, 350}, {380, 170});
    view->_hookCatchImage =
        IconWithCaption(hook->gameObject(), "hookCatchImage", "icon_hook_open", "CATCH", 110);
    view->_hookReleaseImage =
        IconWithCaption(hook->gameObject(), "hookReleaseImage", "icon_hook_closed", "RELEASE", 110);
    // Both faces fill the same button, so one has to be off; the screen starts with CATCH. A click
    // calls CraneCatch whichever face is showing.
    view->_hookReleaseImage->SetActive(false);
    hook->onClick.AddListener(view, [view] { view->CraneCatch(); });
    GroupCaption(c, "hookCaption", "HOOK", right, {-430, 470});
    GroupCaption(c, "liftCaption", "LIFT", right, {-130, 470});
    // Hidden only once its controls are in place. The driving controls are left as they are, so
    // the screen starts in driving mode.
    c->SetActive(false);
    view->_craneControlView = c;

    // The toggle, under the driving screen's camera button.
    Button* toggle = UiFactory::Button(o, "ChangeControls");
    toggle->GetComponent<Image>()->SetColor(Color::Rgba32(22, 27, 34, 215));
    // Pivoted on its upper right corner: it covers 30 to 250 from the right edge and 150 to 310
    // from the top.
    UiFactory::Place(toggle, {1, 1}, {1, 1}, {1, 1}, {-30, -150}, {220, 160});
    view->_craneImage = IconWithCaption(toggle->gameObject(), "craneImage", "icon_crane", "CRANE", 100);
    view->_vehicleImage = IconWithCaption(toggle->gameObject(), "vehicleImage", "icon_truck", "DRIVE", 100);
    // Matches the start in driving mode, when the toggle offers the crane. This face and the crane
    // controls must change together.
    view->_vehicleImage->SetActive(false);
    toggle->onClick.AddListener(view, [view] { view->ChangeControls(); });

    // Purchase and export share the top middle; the wait covers them, as a later sibling, while
    // it counts down.
    Button* purchase = StockButton(o, "purchaseButton", "purchaseTypeText", "purchaseAmountText", kGreen,
                                   &view->_purchaseTypeText, &view->_purchaseAmountText);
    Button* exportButton = StockButton(o, "exportButton", "exportTypeText", "exportAmountText", kBlue,
                                       &view->_exportTypeText, &view->_exportAmountText);
    view->_purchaseButton = purchase->gameObject();
    view->_exportButton = exportButton->gameObject();
    // Wraps a stock action into a click listener. The action is captured by value because the
    // listener outlives this call, while `actions` is a reference. It runs first, so UpdateUI sees
    // the stock after the change, and the countdown starts last. An empty std::function throws
    // when called, hence the test; the refresh and the countdown run either way.
    auto spawn = [view](const std::function<void()>& action) {
        return [view, action] {
            if (action) action();
            view->UpdateUI();
            view->EnableCountdown();
        };
    };
    purchase->onClick.AddListener(view, spawn(actions.purchaseResource));
    exportButton->onClick.AddListener(view, spawn(actions.exportResource));
    Button* countdown = UiFactory::Button(o, "countdownButton", "Wait 5 sec");
    countdown->GetComponent<Image>()->SetColor(Color::Rgba32(70, 76, 86));
    // The same place and size as both stock buttons, so while it is shown it covers them and takes
    // their taps. It has no listener here, so a tap during the wait starts nothing.
    At(countdown, {0.5f, 1}, {0, -115}, {520, 150});
    view->_countdownButton = countdown->gameObject();
    view->_countdownText = Caption(countdown);
    // The rename has to follow the Caption call above, which searches for the name "Text".
    if (view->_countdownText) {
        view->_countdownText->gameObject()->SetName("countdownText");
        view->_countdownText->SetFontSize(50);
    }
    view->_countdownButton->SetActive(false);

    o->SetActive(false);
    return view;
}

}  // namespace

// gameplayCanvas may be null. The icons are registered first, so that the pictures are there when
// the images below name them.
PointUI* BuildLocationScreen(const LocationScreenActions& actions, GameObject* gameplayCanvas) {
    RegisterLocationIcons();
    GameObject* canvas = UiFactory::Canvas("LocationCanvas", /*sortOrder=*/1);
    // The PointUI gets an object of its own, outside the canvas, so hiding the canvas does not
    // switch it off too.
    auto* ui = GameObject::Create("PointUI")->AddComponent<PointUI>();
    ui->_gameplayCanvas = gameplayCanvas;
    ui->_locationCanvas = canvas;

    // Prefers the group of driving controls. If the canvas has no such child, the whole gameplay
    // canvas stands in for it; with no canvas at all, null is passed on.
    GameObject* vehicleControls = gameplayCanvas ? gameplayCanvas->FindChild("vehicleControlView") : nullptr;
    ui->_craneView = BuildCraneView(canvas, vehicleControls ? vehicleControls : gameplayCanvas, actions);

    // Bottom middle, between the steering and the shift lever (and the two crane pads).
    Button* loading = UiFactory::Button(canvas, "loadingButton", "<sprite=0> LOADING");
    loading->GetComponent<Image>()->SetColor(kOrange);
    // Narrow enough to stay clear of the crane pads beside it on a 4:3 screen.
    At(loading, {0.5f, 0}, {0, 130}, {400, 140});
    if (Label* l = Caption(loading)) {
        l->SetFontSize(52);
        // The <sprite=0> tag in the caption takes its picture from this asset.
        l->SetSpriteAsset("storage");
    }
    loading->onClick.AddListener(ui, [ui] { ui->OpenSelectionPopup(); });
    loading->gameObject()->SetActive(false);
    ui->_loadingButton = loading->gameObject();

    // The popups are made after the crane view and the loading button, so an open one covers both,
    // and its dim layer keeps taps from them.
    ui->_selectionPopup = BuildSelectionPopup(canvas, ui);
    ui->_loadingPopup = BuildLoadingPopup(canvas);
    ui->_warningPopup = BuildWarningPopup(canvas);
    ui->_trailerPopup = BuildTrailerPopup(canvas);

    // Keys and gamepad buttons press the same controls as a finger would. The crane's keys are
    // apart from the driving keys; the gamepad reuses the driving buttons, whose controls are
    // hidden while the crane is selected.
    auto* bindings = GameObject::Create("LocationBindings")->AddComponent<ControlBindings>();
    // The names must equal the object names given above; renaming a control on one side alone cuts
    // off its key. Return appears twice: loadingButton is on the main screen and actionButton
    // inside the loading popup. The slider entries carry a third value, the direction: -1 for
    // Left, 1 for Right.
    bindings->keys = {{"J", "CraneRotate:-1"},     {"L", "CraneRotate:1"},      {"I", "CraneMove:1"},
                      {"K", "CraneMove:-1"},       {"U", "CraneLift:1"},        {"O", "CraneLift:-1"},
                      {"N", "CraneRotateHook:-1"}, {"M", "CraneRotateHook:1"},  {"Space", "CraneCatch"},
                      {"V", "ChangeControls"},     {"Return", "loadingButton"}, {"Return", "actionButton"},
                      {"Left", "slider", -1.0f},   {"Right", "slider", 1.0f}};
    // Some buttons serve two controls here as well: "a" is both the hook and the loading popup's
    // action, and the d-pad's left and right turn the jib or move the slider.
    bindings->gamepadButtons = {{"dpleft", "CraneRotate:-1"},
                                {"dpright", "CraneRotate:1"},
                                {"dpup", "CraneMove:1"},
                                {"dpdown", "CraneMove:-1"},
                                {"x", "CraneLift:1"},
                                {"b", "CraneLift:-1"},
                                {"leftshoulder", "CraneRotateHook:-1"},
                                {"rightshoulder", "CraneRotateHook:1"},
                                {"a", "CraneCatch"},
                                {"back", "ChangeControls"},
                                {"start", "loadingButton"},
                                {"a", "actionButton"},
                                {"dpleft", "slider", -1.0f},
                                {"dpright", "slider", 1.0f}};
    return ui;
}
