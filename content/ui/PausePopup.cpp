/*
 * Builds the pause screen in code: a dimming image that covers the canvas, a centred panel, and
 * Resume and Menu buttons wired to the popup component. BuildPausePopup must run first, because
 * BuildPauseButton takes the popup it returns. AddPauseBindings refers to these controls by name
 * only, so renaming one means changing the bindings too.
 */
#include "content/ui/PausePopup.h"

#include "content/ui/ControlBindings.h"
#include "core/ui/GamePausePopup.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

// Interface space: origin lower-left, y up. Layout in reference pixels of a 1920x1080 canvas.
namespace {

constexpr Color kPanel = Color::Rgba32(22, 27, 34, 215);
constexpr Color kDim = Color::Rgba32(0, 0, 0, 150);
constexpr Color kGreen = Color::Rgba32(46, 160, 67);
constexpr Color kGray = Color::Rgba32(90, 98, 110);

Button* TextButton(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                   Color color) {
    Button* b = UiFactory::Button(parent, name, text);
    b->GetComponent<Image>()->SetColor(color);
    // Passing true includes an inactive label in the search; a button without a label is left as
    // it is.
    if (Label* l = b->gameObject()->GetComponentInChildren<Label>(true)) l->SetFontSize(fontSize);
    return b;
}

}  // namespace

GamePausePopup* BuildPausePopup(GameObject* popupCanvas) {
    Image* dim = UiFactory::Image(popupCanvas, "GamePausePopup", {}, kDim);
    dim->GetComponent<RectTransform>()->Stretch();
    Image* panel = UiFactory::Image(dim->gameObject(), "Panel", {}, kPanel);
    UiFactory::Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {720, 520});
    Label* heading = UiFactory::Label(panel->gameObject(), "Title", "Paused", 64);
    UiFactory::Place(heading, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {640, 90});

    // The component sits on the dimming image, the root of the popup, so hiding that object hides
    // the panel and buttons with it.
    auto* pause = dim->gameObject()->AddComponent<GamePausePopup>();
    Button* resume = TextButton(panel->gameObject(), "Close", "Resume", 48, kGreen);
    UiFactory::Place(resume, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {460, 110});
    resume->onClick.AddListener(pause, [pause] { pause->Close(); });
    // Centres at 20 and -130 are 150 apart; with buttons 110 high that leaves a gap of 40.
    Button* menu = TextButton(panel->gameObject(), "Menu", "Menu", 48, kGray);
    UiFactory::Place(menu, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -130}, {460, 110});
    menu->onClick.AddListener(pause, [pause] { pause->Menu(); });
    dim->gameObject()->SetActive(false);
    return pause;
}

Button* BuildPauseButton(GameObject* canvas, GamePausePopup* popup, Vector2 anchor, Vector2 position,
                         float size) {
    // The font size is fixed and does not follow `size`.
    Button* open = TextButton(canvas, "Open:GamePausePopup", "II", 56, kPanel);
    UiFactory::Place(open, anchor, anchor, position, {size, size});
    open->onClick.AddListener(popup, [popup] { popup->Open(); });
    return open;
}

// Escape and start are each bound to both the open button and Resume, so the same input serves to
// pause and to go on.
void AddPauseBindings(ControlBindings* bindings) {
    bindings->keys.push_back({"Escape", "Open:GamePausePopup"});
    bindings->keys.push_back({"Escape", "GamePausePopup/Close"});
    bindings->gamepadButtons.push_back({"start", "Open:GamePausePopup"});
    bindings->gamepadButtons.push_back({"start", "GamePausePopup/Close"});
}
