#pragma once
#include <string>

#include "platform/runtime/Component.h"

class RectTransform;

// Keeps a tutorial popup's panel off the control that the step after it points at, so the player
// reads the text next to what it talks about and sees the control it leads to. While the popup is
// open, if the panel covers the control where it stands, it moves to the top or the bottom edge of
// the screen, whichever leaves the control clear (nothing, if neither does). The panel is expected
// to be centred across, as TutorialWidgets builds it. Main thread only.
class PopupKeepClear : public Component {
public:
    // Authored: the control's name or path, and the popup's panel.
    std::string _target;
    RectTransform* _panel = nullptr;

protected:
    void OnEnable() override { KeepClear(); }
    void LateUpdate() override { KeepClear(); }

private:
    void KeepClear();
};
