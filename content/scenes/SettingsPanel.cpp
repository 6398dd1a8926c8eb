/*
 * Builds the settings screen as a tree of interface objects and connects it to one SettingsUI
 * component. Row places a caption line, SliderRow and SwitchRow put a control on such a line, and
 * BuildSettingsPanel assembles the tabs, the sections and their rows. Every control is stored in a
 * field of SettingsUI and reports changes to one of its handlers. Ranges and texts are set here,
 * but no current values are.
 */
#include "content/scenes/SettingsPanel.h"

#include <string>
#include <vector>

#include "content/scenes/GarageScreen.h"
#include "core/ui/SliderDisplay.h"
#include "core/ui/Switch.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "settings/SettingsUI.h"

// Interface space: origin lower-left, y up. Layout in reference pixels of a 1920x1080 canvas.
namespace {

constexpr Color kDim = Color::Rgba32(0, 0, 0, 150);
constexpr Color kPanel = Color::Rgba32(22, 27, 34);
constexpr Color kTrack = Color::Rgba32(58, 64, 74);
constexpr Color kOn = Color::Rgba32(230, 126, 34);
constexpr Color kGray = Color::Rgba32(90, 98, 110);

// The sizes depend on each other. A section is 700 high (860 less 160), and the last graphics row,
// index 6, ends at 6 * 96 + 84 = 660. An eighth row would end at 756 and run out of the section.
constexpr Vector2 kPanelSize{1500.0f, 860.0f};
constexpr float kRowHeight = 84.0f;
constexpr float kRowStep = 96.0f;
constexpr float kCaptionWidth = 380.0f;
constexpr float kControlWidth = 700.0f;

Label* Caption(Button* button) {
    return button->gameObject()->GetComponentInChildren<Label>(true);
}

// One row of a section: its caption on the left; the control goes at x = kCaptionWidth + 40.
GameObject* Row(GameObject* section, const std::string& name, const std::string& caption, int index) {
    RectTransform* row = UiFactory::Object(section, name);
    // The row stretches with the section and is 80 narrower, which leaves 40 free on each side.
    // Rows hang from the top edge, so a higher index gives a more negative y: index 2 sits at
    // -192.
    UiFactory::Place(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, -static_cast<float>(index) * kRowStep},
                     {-80, kRowHeight});
    Label* text = UiFactory::Label(row->gameObject(), "Caption", caption, 42);
    UiFactory::Place(text, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {kCaptionWidth, kRowHeight});
    text->SetAlignment(Label::Alignment::Left);
    return row->gameObject();
}

// Across a 1420 wide row the slider runs from 420 to 1120 and the value text takes the last 220,
// from 1200 on, so the two do not meet. The slider moves in whole numbers, which lets a small
// range such as 0 to 3 stand for named steps. `steps` is left empty for sliders that show a plain
// number.
Slider* SliderRow(GameObject* section, const std::string& name, const std::string& caption, int index,
                  float min, float max, const std::string& format, std::vector<std::string> steps = {}) {
    GameObject* row = Row(section, name + "Row", caption, index);
    Slider* slider = UiFactory::Slider(row, name, min, max, /*wholeNumbers=*/true);
    UiFactory::Place(slider, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kCaptionWidth + 40, 0}, {kControlWidth, 40});
    Label* value = UiFactory::Label(row, "valueText", "", 42);
    UiFactory::Place(value, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {220, kRowHeight});
    value->SetAlignment(Label::Alignment::Right);
    auto* display = slider->gameObject()->AddComponent<SliderDisplay>();
    display->_valueText = value;
    display->_stringFormat = format;
    display->_valuesPerStep = std::move(steps);
    return slider;
}

// A track with both texts on it; the highlighted half over the text that holds. The left half
// shows while the switch is on.
Switch* SwitchRow(GameObject* section, const std::string& name, const std::string& caption, int index,
                  const std::string& onText, const std::string& offText) {
    GameObject* row = Row(section, name + "Row", caption, index);
    Image* track = UiFactory::Image(row, name, {}, kTrack);
    UiFactory::Place(track, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kCaptionWidth + 40, 0}, {360, kRowHeight});
    // `pivotX` serves as both anchor and pivot: 0 pins a half to the track's left edge, 1 to its
    // right edge. Two halves of 180 fill the 360 wide track exactly, so a change to one width
    // needs the other changed too.
    auto half = [&](const std::string& halfName, const std::string& text, float pivotX) {
        Image* image = UiFactory::Image(track->gameObject(), halfName, {}, kOn);
        UiFactory::Place(image, {pivotX, 0}, {pivotX, 1}, {pivotX, 0.5f}, {0, 0}, {180, 0});
        Label* label = UiFactory::Label(image->gameObject(), "Text", text, 40);
        (void)label;
        return image->gameObject();
    };
    // The dim texts under the halves, so the state that does not hold stays readable.
    for (auto [text, x] : {std::pair{onText, 0.0f}, std::pair{offText, 1.0f}}) {
        Label* label = UiFactory::Label(track->gameObject(), "Hint", text, 40);
        UiFactory::Place(label, {x, 0}, {x, 1}, {x, 0.5f}, {0, 0}, {180, 0});
        label->SetColor(Color::Rgba32(150, 156, 166));
    }
    // The halves are created only now, after the hints, because they have to lie over them.
    auto* control = track->gameObject()->AddComponent<Switch>();
    control->_leftImage = half("leftImage", onText, 0.0f);
    control->_rightImage = half("rightImage", offText, 1.0f);
    return control;
}

Button* TextButton(GameObject* parent, const std::string& name, const std::string& text,
                   const std::string& sprite) {
    Button* b = UiFactory::Button(parent, name, text, sprite);
    // The caption is looked up among the button's children, so a button without a label just keeps
    // its default size.
    if (Label* l = Caption(b)) l->SetFontSize(42);
    return b;
}

}  // namespace

// SettingsUI is added to the dimmer object before any control exists, since the bindings below
// need its pointer. The handlers hold that pointer as it is, so they may run only while the
// component is alive.
SettingsUI* BuildSettingsPanel(GameObject* canvas) {
    Image* dim = UiFactory::Image(canvas, "SettingsUI", {}, kDim);
    dim->GetComponent<RectTransform>()->Stretch();
    GameObject* root = dim->gameObject();
    auto* ui = root->AddComponent<SettingsUI>();
    ui->_blueButtonImage = kBlueButtonSprite;
    ui->_orangeButtonImage = kOrangeButtonSprite;
    ui->_darkButtonImage = kGrayButtonSprite;

    Image* panelImage = UiFactory::Image(root, "Panel", {}, kPanel);
    UiFactory::Place(panelImage, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanelSize);
    GameObject* panel = panelImage->gameObject();
    Label* title = UiFactory::Label(panel, "Title", "Settings", 60);
    UiFactory::Place(title, {0, 1}, {0, 1}, {0, 1}, {40, -20}, {400, 90});
    title->SetAlignment(Label::Alignment::Left);
    Button* close = TextButton(panel, "Close", "Close", {});
    close->GetComponent<Image>()->SetColor(kGray);
    UiFactory::Place(close, {1, 1}, {1, 1}, {1, 1}, {-40, -20}, {240, 90});
    close->onClick.AddListener(ui, [ui] { ui->Close(); });

    // The tabs and the area their sections share, below the title line.
    const std::vector<std::string> tabs = {"Sound", "Graphics"};
    for (size_t i = 0; i < tabs.size(); ++i) {
        // A copy for the lambda to capture by value; each tab then keeps its own number after the
        // loop has moved on.
        const int index = static_cast<int>(i);
        Button* tab = TextButton(panel, "OpenSection:" + std::to_string(i), tabs[i], kBlueButtonSprite);
        // Centres the pair around the panel's middle: the tabs sit at -150 and 150, and at 280
        // wide they leave a gap of 20. The 0.5 fits two tabs only; a third would land at 450 and
        // push the group off centre.
        UiFactory::Place(tab, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {(static_cast<float>(i) - 0.5f) * 300.0f, -20},
                         {280, 90});
        tab->onClick.AddListener(ui, [ui, index] { ui->OpenSection(index); });
        RectTransform* display = UiFactory::Object(panel, tabs[i] + "Section");
        // The section fills the panel from 140 below its top edge, clear of the title line, down
        // to 20 above its bottom edge.
        UiFactory::Place(display, {0, 0}, {1, 1}, {0.5f, 1}, {0, -140}, {0, -160});
        // The position in `_sections` has to equal the index given to OpenSection, so both come
        // from the same pass of the loop.
        ui->_sections.push_back(SettingsUI::Section{tab->GetComponent<Image>(), display->gameObject()});
    }

    // Sections are picked by position, so reordering `tabs` would put the sound rows under another
    // tab.
    GameObject* sound = ui->_sections[0].display;
    ui->_soundVolumeSlider = SliderRow(sound, "soundVolumeSlider", "Sound", 0, 0, 100, "{0} %");
    ui->_soundVolumeSlider->onValueChanged.AddListener(ui, [ui](float v) { ui->OnSoundVolumeChanged(v); });
    ui->_musicVolumeSlider = SliderRow(sound, "musicVolumeSlider", "Music", 1, 0, 100, "{0} %");
    ui->_musicVolumeSlider->onValueChanged.AddListener(ui, [ui](float v) { ui->OnMusicVolumeChanged(v); });
    // The first text is the left half, which shows while the switch is on, so `true` reaches
    // OnMeasureChanged for km and `false` for mi.
    ui->_measureSwitch = SwitchRow(sound, "measureSwitch", "Units", 2, "km", "mi");
    ui->_measureSwitch->_onValueChanged.AddListener(ui, [ui](bool b) { ui->OnMeasureChanged(b); });

    GameObject* graphics = ui->_sections[1].display;
    GameObject* presets = Row(graphics, "presetRow", "Quality", 0);
    const std::vector<std::string> presetNames = {"Low", "Medium", "High", "Custom"};
    for (size_t i = 0; i < presetNames.size(); ++i) {
        const int index = static_cast<int>(i);
        Button* b =
            TextButton(presets, "SetQualityPreset:" + std::to_string(i), presetNames[i], kGrayButtonSprite);
        // The buttons start at 420, 655, 890 and 1125 and are 220 wide, so the last ends at 1345,
        // inside the 1420 wide row.
        UiFactory::Place(b, {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                         {kCaptionWidth + 40 + static_cast<float>(i) * 235.0f, 0}, {220, kRowHeight});
        b->onClick.AddListener(ui, [ui, index] { ui->SetQualityPreset(index); });
        // Kept in the order of the index passed to SetQualityPreset, so an image can be found by
        // its preset number.
        ui->_presetButtons.push_back(b->GetComponent<Image>());
    }
    ui->_renderScaleSlider = SliderRow(graphics, "renderScaleSlider", "Render scale", 1, 50, 100, "{0} %");
    ui->_renderScaleSlider->onValueChanged.AddListener(ui, [ui](float v) { ui->OnRenderScaleChanged(v); });
    // On is the 30 side here, so `true` means the frame rate is limited to the lower value.
    ui->_limitFpsSwitch = SwitchRow(graphics, "limitFpsSwitch", "Frame rate", 2, "30", "60");
    ui->_limitFpsSwitch->_onValueChanged.AddListener(ui, [ui](bool b) { ui->OnLimitFPSChanged(b); });
    // The slider yields the step number 0 to 3, not the sample count: the handler gets 2 when the
    // text is "4x". The list of names needs one entry for each whole number in the range.
    ui->_antiAliasingSlider =
        SliderRow(graphics, "antiAliasingSlider", "Anti-aliasing", 3, 0, 3, "{0}", {"Off", "2x", "4x", "8x"});
    ui->_antiAliasingSlider->onValueChanged.AddListener(ui, [ui](float v) { ui->OnAntiAliasingChanged(v); });
    ui->_enableShadowsSwitch = SwitchRow(graphics, "enableShadowsSwitch", "Shadows", 4, "On", "Off");
    ui->_enableShadowsSwitch->_onValueChanged.AddListener(ui,
                                                          [ui](bool b) { ui->OnEnableShadowsChanged(b); });
    // Four names for the values 0 to 3, as with anti-aliasing above; widening the range means
    // adding a name.
    ui->_shadowsQualitySlider = SliderRow(graphics, "shadowsQualitySlider", "Shadow quality", 5, 0, 3, "{0}",
                                          {"Lowest", "Low", "Medium", "High"});
    ui->_shadowsQualitySlider->onValueChanged.AddListener(ui,
                                                          [ui](float v) { ui->OnShadowsQualityChanged(v); });
    ui->_shadowsDistanceSlider =
        SliderRow(graphics, "shadowsDistanceSlider", "Shadow distance", 6, 0, 150, "{0} m");
    ui->_shadowsDistanceSlider->onValueChanged.AddListener(
        ui, [ui](float v) { ui->OnShadowsDistanceChanged(v); });

    // Switched off only once everything is built and bound. The root is the dimmer itself, so the
    // panel and both sections are hidden with it.
    root->SetActive(false);
    return ui;
}
