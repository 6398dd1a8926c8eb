#include "content/ui/TutorialWidgets.h"

#include <algorithm>

#include "content/ui/ControlBindings.h"
#include "platform/render/ProceduralIcons.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextLayout.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "tutorial/PointerDefaultAnimation.h"
#include "tutorial/PointerLineAnimation.h"
#include "tutorial/TutorialPopup.h"

namespace {

constexpr Color kDim = Color::Rgba32(0, 0, 0, 110);  // light: the screen the text talks about shows through
constexpr Color kBorder = Color::Rgba32(245, 166, 35);  // the game's hi-vis amber
constexpr Color kPanel = Color::Rgba32(24, 30, 38, 240);
constexpr Color kGreen = Color::Rgba32(46, 160, 67);
constexpr Color kText = Color::Rgba32(240, 242, 245);
constexpr Color kTitle = Color::Rgba32(255, 200, 80);
constexpr Color kArrow = Color::Rgba32(255, 196, 40);
constexpr Color kShadow = Color::Rgba32(0, 0, 0, 150);

constexpr float kPanelWidth = 1320.0f;
// The badge row above the text and the button row below it, with the panel's margins.
constexpr float kPanelChrome = 302.0f;
constexpr float kTextSize = 40.0f;
constexpr float kTextInset = 100.0f;  // left and right margins of the text together
// The panel is as tall as its text needs (two lines at least, about 250 characters at most), so
// a short step does not hide half the screen behind an empty box.
constexpr float kMinTextHeight = 2.0f * kTextSize * 1.1f;
constexpr float kMaxPanelHeight = 600.0f;
constexpr float kMargin = 36.0f;  // from the screen's edge, for the top and bottom places

// The popup's and pointers' pictures, made on first use (content may add pictures at any time).
void EnsurePictures() {
    SpriteLibrary& lib = SpriteLibrary::Current();
    if (!lib.Find("tutorial_panel")) lib.Register("tutorial_panel", ProceduralIcons::RoundedPanel(660, 280, 28));
    if (!lib.Find("tutorial_hand")) lib.Register("tutorial_hand", ProceduralIcons::Hand());
    if (!lib.Find("tutorial_foreman")) lib.Register("tutorial_foreman", ProceduralIcons::Foreman());
}

// The tip of each look as a pivot (0..1 of the picture, y up).
Vector2 TipPivot(PointerLook look) {
    switch (look) {
        case PointerLook::TapHand:
            return {0.46f, 0.965f};
        case PointerLook::ArrowDown:
            return {0.5f, 0.1f};
        case PointerLook::ArrowUp:
            return {0.5f, 0.9f};
        case PointerLook::ArrowLeft:
            return {0.1f, 0.5f};
        case PointerLook::ArrowRight:
            return {0.9f, 0.5f};
    }
    return {0.5f, 0.5f};
}

// The pointer's object and picture; it takes no taps, nor does anything on it.
GameObject* PointerObject(GameObject* parent, PointerLook look, const std::string& name) {
    EnsurePictures();
    RectTransform* rt = UiFactory::Object(parent, name);
    GameObject* pointer = rt->gameObject();
    pointer->SetActive(false);  // the components wake on the first activation, placed by then
    rt->SetPivot(TipPivot(look));
    if (look == PointerLook::TapHand) {
        rt->SetSizeDelta({150.0f, 150.0f});
        Image* hand = UiFactory::Image(pointer, "Picture", "tutorial_hand");
        hand->GetComponent<RectTransform>()->Stretch();
        hand->SetRaycastTarget(false);
        return pointer;
    }
    const char* sprite = look == PointerLook::ArrowDown  ? "arrow_down"
                         : look == PointerLook::ArrowUp   ? "arrow_up"
                         : look == PointerLook::ArrowLeft ? "arrow_left"
                                                          : "arrow_right";
    rt->SetSizeDelta({120.0f, 120.0f});
    // A soft shadow under the arrow keeps it readable on the bright map and sky alike.
    Image* shadow = UiFactory::Image(pointer, "Shadow", sprite, kShadow);
    UiFactory::Place(shadow, {0, 0}, {1, 1}, {5, -5}, {0, 0});
    shadow->SetRaycastTarget(false);
    Image* arrow = UiFactory::Image(pointer, "Picture", sprite, kArrow);
    arrow->GetComponent<RectTransform>()->Stretch();
    arrow->SetRaycastTarget(false);
    return pointer;
}

}  // namespace

// Laid out in the canvas's reference pixels: the canvas scales text and panel alike, so the lines
// a text needs do not depend on the window's size (a tenth more room absorbs glyph rounding).
static float PanelHeightFor(const std::string& text) {
    TextLayout::Style style;
    style.pixelSize = kTextSize;
    style.wrap = true;
    style.alignment = Label::Alignment::TopLeft;
    const auto laid =
        TextLayout::Layout(RichText::Parse(text, kTextSize), UiRect(0, 0, kPanelWidth - kTextInset, 10000.0f), style);
    const float textHeight = std::max(kMinTextHeight, laid.height * 1.1f);
    return std::min(kMaxPanelHeight, kPanelChrome + textHeight);
}

TutorialPopup* BuildTutorialPopup(GameObject* parent, const std::string& text, TutorialPopupPlacement placement,
                                  const std::string& title) {
    EnsurePictures();
    Image* dim = UiFactory::Image(parent, "TutorialPopup", {}, kDim);
    dim->GetComponent<RectTransform>()->Stretch();
    GameObject* root = dim->gameObject();
    // Closed from the start; the component wakes when the sequencer first opens it, and takes
    // the label's full text then.
    root->SetActive(false);

    const Vector2 kPanelSize{kPanelWidth, PanelHeightFor(text)};
    Image* panel = UiFactory::Image(root, "Panel", "tutorial_panel", kBorder);
    switch (placement) {
        case TutorialPopupPlacement::Top:
            UiFactory::Place(panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -kMargin}, kPanelSize);
            break;
        case TutorialPopupPlacement::Centre:
            UiFactory::Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanelSize);
            break;
        case TutorialPopupPlacement::Bottom:
            UiFactory::Place(panel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, kMargin}, kPanelSize);
            break;
    }
    Image* inner = UiFactory::Image(panel->gameObject(), "Inner", "tutorial_panel", kPanel);
    UiFactory::Place(inner, {0, 0}, {1, 1}, {0, 0}, {-14, -14});

    Image* icon = UiFactory::Image(panel->gameObject(), "Icon", "tutorial_foreman");
    UiFactory::Place(icon, {0, 1}, {0, 1}, {0, 1}, {40, -24}, {112, 112});
    icon->SetRaycastTarget(false);
    Label* heading = UiFactory::Label(panel->gameObject(), "Title", "<b>" + title + "</b>", 50);
    UiFactory::Place(heading, {0, 1}, {1, 1}, {0, 1}, {176, -35}, {-216, 90});
    heading->SetAlignment(Label::Alignment::Left);
    heading->SetColor(kTitle);

    Label* description = UiFactory::Label(panel->gameObject(), "descriptionText", text, kTextSize);
    // Between the heading row (the badge's bottom) and the button row, with the panel's margins.
    UiFactory::Place(description, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -4}, {-kTextInset, -kPanelChrome});
    description->SetAlignment(Label::Alignment::TopLeft);
    description->SetWordWrap(true);
    description->SetColor(kText);

    auto* popup = root->AddComponent<TutorialPopup>();
    popup->_descriptionText = description;

    Button* next = UiFactory::Button(panel->gameObject(), "Continue", "Continue");
    next->GetComponent<Image>()->SetColor(kGreen);
    if (Label* l = next->gameObject()->GetComponentInChildren<Label>(true)) l->SetFontSize(46);
    UiFactory::Place(next, {1, 0}, {1, 0}, {1, 0}, {-44, 36}, {380, 110});
    next->onClick.AddListener(popup, [popup] { popup->Continue(); });
    return popup;
}

void AddTutorialPopupBindings(ControlBindings* bindings) {
    for (const char* key : {"Return", "Space"}) bindings->keys.push_back({key, "TutorialPopup/Continue"});
    bindings->gamepadButtons.push_back({"a", "TutorialPopup/Continue"});
}

Vector2 DefaultPointerOffset(PointerLook look) {
    switch (look) {
        case PointerLook::TapHand:
        case PointerLook::ArrowUp:
            return {0.0f, -40.0f};
        case PointerLook::ArrowDown:
            return {0.0f, 40.0f};
        case PointerLook::ArrowLeft:
            return {40.0f, 0.0f};
        case PointerLook::ArrowRight:
            return {-40.0f, 0.0f};
    }
    return {0.0f, 0.0f};
}

GameObject* BuildTutorialPointer(GameObject* parent, PointerLook look, Vector2 anchor, Vector2 position,
                                 std::optional<Vector2> offset, float duration, bool yoyo,
                                 const std::string& name) {
    GameObject* pointer = PointerObject(parent, look, name);
    auto* rt = pointer->GetComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    auto* animation = pointer->AddComponent<PointerDefaultAnimation>();
    animation->_offset = offset.value_or(DefaultPointerOffset(look));
    animation->_duration = duration;
    animation->_return = yoyo;
    return pointer;
}

GameObject* BuildTutorialLinePointer(GameObject* parent, PointerLook look, RectTransform* start,
                                     RectTransform* end, Vector2 startOffset, Vector2 endOffset, float duration,
                                     bool yoyo, const std::string& name) {
    GameObject* pointer = PointerObject(parent, look, name);
    auto* rt = pointer->GetComponent<RectTransform>();
    if (start) {
        rt->SetAnchors(start->anchorMin(), start->anchorMax());
        rt->SetAnchoredPosition(start->anchoredPosition() + startOffset);
    }
    auto* animation = pointer->AddComponent<PointerLineAnimation>();
    animation->_startPoint = start;
    animation->_startPointOffset = startOffset;
    animation->_endPoint = end;
    animation->_endPointOffset = endOffset;
    animation->_duration = duration;
    animation->_return = yoyo;
    return pointer;
}
