#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/UiEvent.h"

class GameObject;

// A two-state switch drawn by two images: `_leftImage` shows while it is on, `_rightImage` while
// it is off. A click flips it and reports the new state; writing IsOn redraws without reporting
// (the owner of the setting writes it when it loads).
class Switch : public Component {
public:
    // Authored.
    Ref<GameObject> _leftImage;
    Ref<GameObject> _rightImage;
    UiEvent<bool> _onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool value);
    // Bound to the switch's button: flips, redraws, reports.
    void OnClick();

protected:
    void OnEnable() override;

private:
    void Redraw();
    bool _isOn = false;
};
