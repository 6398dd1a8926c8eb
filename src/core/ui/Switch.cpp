#include "core/ui/Switch.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"

void Switch::OnEnable() {
    if (!GetComponent<Button>()) {
        // The two images below take the taps; the click bubbles up to this button.
        auto* button = gameObject()->AddComponent<Button>();
        button->SetTransition(Button::Transition::None);
        button->onClick.AddListener(this, [this] { OnClick(); });
    }
    Redraw();
}

void Switch::SetIsOn(bool value) {
    _isOn = value;
    Redraw();
}

void Switch::OnClick() {
    _isOn = !_isOn;
    Redraw();
    _onValueChanged.Invoke(_isOn);
}

void Switch::Redraw() {
    if (GameObject* left = _leftImage.get()) left->SetActive(_isOn);
    if (GameObject* right = _rightImage.get()) right->SetActive(!_isOn);
}
