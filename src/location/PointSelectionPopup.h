#pragma once
#include "core/ui/InterfaceElement.h"

class GameObject;

// The choice between automatic loading and the crane. Until the tutorial is finished an overlay
// keeps the crane choice out of reach, since the tutorial leads through automatic loading.
class PointSelectionPopup : public Tarnwick::UI::InterfaceElement {
public:
    // Authored.
    GameObject* _tutorialLockPanel = nullptr;

    using InterfaceElement::Open;
    // Shows the lock exactly while "gm_tutorial_complete" is 0, shows the popup, raises
    // SelectionPopupOpen.
    void Open() override;
    // Hides the popup, raises SelectionPopupClose.
    void Close() override;
};
