#include "content/scenes/DrivingScreen.h"

#include <string>

#include "content/ui/ControlBindings.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "world/GameplayHUD.h"

// Interface space: origin lower-left, y up. Layout in reference pixels of a 1920x1080 canvas.
namespace {

constexpr Color kPanel = Color::Rgba32(22, 27, 34, 190);
constexpr Color kPedal = Color::Rgba32(70, 76, 86, 230);
constexpr Color kGasPressed = Color::Rgba32(46, 160, 67, 240);
constexpr Color kBrakePressed = Color::Rgba32(200, 50, 45, 240);
// The pedals and the lever stand side by side at the lower right, kGap apart, as narrow as a
// thumb allows: on a 4:3 screen the canvas is 1663 wide, and the cluster must stay right of the
// trailer behind the truck and of the bay's loading button in the bottom middle (to 1051 there).
constexpr float kPedalWidth = 180.0f;
constexpr float kGap = 20.0f;
constexpr float kGasX = -40.0f;
constexpr float kBrakeX = kGasX - kPedalWidth - kGap;
constexpr float kLeverX = kBrakeX - kPedalWidth - kGap;
constexpr float kLeverWidth = 100.0f;
constexpr float kLeverTravel = 240.0f;
constexpr float kKnob = 60.0f;
constexpr float kMarkWidth = 50.0f;
static_assert(1663.0f + kLeverX - kMarkWidth - kLeverWidth > 1051.0f);
constexpr Color kHint = Color::Rgba32(230, 126, 34, 235);

// One picture of a pedal, covering the pedal's tap area and taking no hits of its own.
GameObject* PedalPicture(GameObject* pedal, const std::string& name, const std::string& caption,
                         Color color) {
    Image* picture = UiFactory::Image(pedal, name, {}, color);
    picture->SetRaycastTarget(false);
    picture->GetComponent<RectTransform>()->Stretch();
    UiFactory::Label(picture->gameObject(), "Caption", caption, 40);
    return picture->gameObject();
}

// A pedal: a hold button with its released and pressed pictures; 1 while held, 0 on release.
HoldButton* Pedal(GameObject* canvas, const std::string& name, float x, GameplayHUD* hud,
                  void (GameplayHUD::*use)(int)) {
    HoldButton* pedal = UiFactory::HoldButton(canvas, name);
    pedal->GetComponent<Image>()->SetColor(Color::Clear());
    UiFactory::Place(pedal, {1, 0}, {1, 0}, {x, 40}, {kPedalWidth, 300});
    pedal->onDown.AddListener(hud, [hud, use] { (hud->*use)(1); });
    pedal->onUp.AddListener(hud, [hud, use] { (hud->*use)(0); });
    return pedal;
}

HoldButton* SteeringButton(GameObject* canvas, const std::string& sprite, int axis, float x,
                           GameplayHUD* hud) {
    HoldButton* button = UiFactory::HoldButton(canvas, "UseSteering:" + std::to_string(axis), sprite);
    UiFactory::Place(button, {0, 0}, {0, 0}, {x, 60}, {220, 220});
    button->onDown.AddListener(hud, [hud, axis] { hud->UseSteering(axis); });
    button->onUp.AddListener(hud, [hud] { hud->UseSteering(0); });
    return button;
}

Label* ReadOut(GameObject* panel, const std::string& name, const std::string& text, float y) {
    Label* label = UiFactory::Label(panel, name, text, 44);
    label->SetAlignment(Label::Alignment::Left);
    UiFactory::Place(label, {0, 1}, {0, 1}, {24, y}, {420, 60});
    return label;
}

}  // namespace

GameplayHUD* BuildDrivingScreen() {
    GameObject* root = UiFactory::Canvas("DrivingCanvas", /*sortOrder=*/0);
    auto* hud = root->AddComponent<GameplayHUD>();
    // Every control in one group, which the loading bay's crane view swaps for the crane's
    // controls while the HUD itself (on the canvas) keeps listening.
    RectTransform* controls = UiFactory::Object(root, "vehicleControlView");
    controls->Stretch();
    GameObject* canvas = controls->gameObject();

    // Read-outs, upper left.
    Image* panel = UiFactory::Image(canvas, "ReadOuts", {}, kPanel);
    panel->SetRaycastTarget(false);
    UiFactory::Place(panel, {0, 1}, {0, 1}, {30, -30}, {480, 150});
    hud->_speedText = ReadOut(panel->gameObject(), "speedText", "Speed: 0 km/h", -12);
    hud->_gearText = ReadOut(panel->gameObject(), "gearText", "Gear: 0", -80);

    // Camera button, upper right.
    Button* camera = UiFactory::Button(canvas, "ChangeCamera", "Camera");
    camera->GetComponent<Image>()->SetColor(kPanel);
    UiFactory::Place(camera, {1, 1}, {1, 1}, {-30, -30}, {220, 100});
    camera->onClick.AddListener(hud, [hud] { hud->ChangeCamera(); });

    // Steering, lower left.
    SteeringButton(canvas, "arrow_left", -1, 40, hud);
    SteeringButton(canvas, "arrow_right", 1, 300, hud);

    // Pedals, lower right: brake, then gas at the edge.
    HoldButton* brake = Pedal(canvas, "UseBrakes", kBrakeX, hud, &GameplayHUD::UseBrakes);
    hud->_pedalBrakeNormal = PedalPicture(brake->gameObject(), "pedalBrakeNormal", "BRAKE", kPedal);
    hud->_pedalBrakePressed = PedalPicture(brake->gameObject(), "pedalBrakePressed", "BRAKE", kBrakePressed);
    hud->_pedalBrakePressed->SetActive(false);
    HoldButton* gas = Pedal(canvas, "UseGas", kGasX, hud, &GameplayHUD::UseGas);
    hud->_pedalGasNormal = PedalPicture(gas->gameObject(), "pedalGasNormal", "GAS", kPedal);
    hud->_pedalGasPressed = PedalPicture(gas->gameObject(), "pedalGasPressed", "GAS", kGasPressed);
    hud->_pedalGasPressed->SetActive(false);

    // The shift lever left of the brake, park at the top and drive at the bottom, with its marks
    // on its own panel rather than over the world.
    Image* lever = UiFactory::Image(canvas, "ShiftPanel", {}, kPanel);
    lever->SetRaycastTarget(false);
    UiFactory::Place(lever, {1, 0}, {1, 0}, {kLeverX, 40}, {kMarkWidth + kLeverWidth, kLeverTravel + kKnob});
    Image* track = UiFactory::Image(lever->gameObject(), "Track", {}, Color::Rgba32(12, 14, 18, 230));
    track->SetRaycastTarget(false);
    UiFactory::Place(track, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-(kLeverWidth - 16) / 2, 0},
                     {16, kLeverTravel});
    Slider* shift = UiFactory::Slider(lever->gameObject(), "shiftSlider", 0.0f, 3.0f, true);
    shift->SetDirection(Slider::Direction::TopToBottom);
    shift->GetComponent<Image>()->SetColor(Color::Clear());
    UiFactory::Place(shift, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {kLeverWidth, kLeverTravel});
    shift->gameObject()->FindChild("Fill")->SetActive(false);  // a lever has a knob, not a filled bar
    if (GameObject* knob = shift->gameObject()->FindChild("Handle")) {
        knob->GetComponent<RectTransform>()->SetSizeDelta({-16.0f, kKnob});
        knob->GetComponent<Image>()->SetColor(Color::Rgba32(235, 235, 235));
    }
    shift->SetValueWithoutNotify(0.0f);
    shift->onValueChanged.AddListener(hud, [hud](float v) { hud->UseShift(v); });
    hud->_shiftSlider = shift;
    // Each mark level with the knob's centre at its position.
    const char* positions[] = {"P", "R", "N", "D"};
    for (int i = 0; i < 4; ++i) {
        Label* mark =
            UiFactory::Label(lever->gameObject(), std::string("Shift") + positions[i], positions[i], 40);
        UiFactory::Place(mark, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, kLeverTravel / 2 - kLeverTravel / 3 * i},
                         {kMarkWidth, kKnob});
    }

    // The park hint, above the pedals.
    Image* hint = UiFactory::Image(canvas, "shiftHandbrakeIndicator", {}, kHint);
    hint->SetRaycastTarget(false);
    UiFactory::Place(hint, {1, 0}, {1, 0}, {kGasX, 360}, {600, 80});
    UiFactory::Label(hint->gameObject(), "Text", "Handbrake on: shift to D", 38);
    hint->gameObject()->SetActive(false);
    hud->_shiftHandbrakeIndicator = hint->gameObject();

    // Keys and gamepad buttons press the same controls as a finger would.
    auto* bindings = GameObject::Create("DrivingBindings")->AddComponent<ControlBindings>();
    bindings->keys = {{"Up", "UseGas"},
                      {"W", "UseGas"},
                      {"Down", "UseBrakes"},
                      {"S", "UseBrakes"},
                      {"Left", "UseSteering:-1"},
                      {"A", "UseSteering:-1"},
                      {"Right", "UseSteering:1"},
                      {"D", "UseSteering:1"},
                      {"PageUp", "shiftSlider", -1.0f},
                      {"Q", "shiftSlider", -1.0f},
                      {"PageDown", "shiftSlider", 1.0f},
                      {"E", "shiftSlider", 1.0f},
                      {"C", "ChangeCamera"}};
    bindings->gamepadButtons = {{"a", "UseGas"},
                                {"b", "UseBrakes"},
                                {"dpleft", "UseSteering:-1"},
                                {"dpright", "UseSteering:1"},
                                {"leftshoulder", "shiftSlider", -1.0f},
                                {"rightshoulder", "shiftSlider", 1.0f},
                                {"y", "ChangeCamera"}};
    return hud;
}
