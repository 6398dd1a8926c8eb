/*
 * Resolves a control name to a screen point and sends a press there through the shared UiInput.
 * The lookup runs its checks from cheap to costly, and the first that fails writes its reason and
 * ends the search. The hit test comes last because it needs the final aim point. Tapping and
 * sliding both start from this lookup and send input only once it has succeeded.
 */
#include "platform/ui/UiPress.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiInput.h"

namespace {
std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}
}  // namespace

UiControl* UiPress::Find(std::string_view name, Vector2* point, std::string* problem, Aim aim,
                         float sliderValue) {
    // Gives the failure texts somewhere to go when the caller passes no `problem`, so the checks
    // below can write without testing for null.
    std::string scratch;
    std::string& why = problem ? *problem : scratch;
    GameObject* object = UiFind::Control(name);
    if (!object) {
        why = "no active control named " + Quote(name);
        return nullptr;
    }
    auto* control = object->GetComponent<UiControl>();
    auto* rect = object->GetComponent<RectTransform>();
    if (!control || !rect || !rect->canvas()) {
        why = Quote(object->path()) + " is not a control on a canvas";
        return nullptr;
    }
    if (!control->IsInteractable()) {
        why = Quote(object->path()) + " is not interactable";
        return nullptr;
    }
    *point = rect->screenRect().center();
    if (auto* slider = dynamic_cast<Slider*>(control); slider && aim == Aim::SliderValue)
        *point = slider->ScreenPointForValue(sliderValue);
    const bool wheel = aim == Aim::Wheel;
    const UiInput::Target t = UiInput::Resolve(*point);
    // A wheel aim must match the scroll target exactly, while other aims accept the control as
    // either press or drag target.
    if (wheel ? t.scroll != control : !UiInput::Reaches(control, *point)) {
        const std::string cover =
            t.hit ? Quote(t.hit->gameObject()->path()) : std::string("nothing (off screen)");
        why = Quote(object->path()) +
              (wheel ? " cannot be scrolled: the wheel there reaches "
                     : " cannot be tapped: a tap there reaches ") +
              cover;
        return nullptr;
    }
    return control;
}

void UiPress::TapAt(Vector2 point) {
    UiInput& input = UiInput::Current();
    // A fresh id keeps this press apart from the mouse and from fingers that are down at the same
    // time.
    const int id = input.NewSyntheticId();
    input.PointerDown(id, point);
    input.PointerUp(id, point);
}

bool UiPress::Tap(std::string_view name, std::string* problem) {
    Vector2 point;
    if (!Find(name, &point, problem)) return false;
    TapAt(point);
    return true;
}

bool UiPress::Slide(std::string_view name, float value, std::string* problem) {
    Vector2 point;
    UiControl* control = Find(name, &point, problem, Aim::SliderValue, value);
    if (!control) return false;
    // The lookup ignores the slider value for other controls and aims at their centre, so the type
    // is tested here before anything is pressed.
    if (!dynamic_cast<Slider*>(control)) {
        if (problem) *problem = Quote(control->gameObject()->path()) + " is not a slider";
        return false;
    }
    TapAt(point);
    return true;
}
