#pragma once
#include "core/ui/InterfaceElement.h"

// The pause popup: open while the game stands still. Its buttons call Close() ("Close") and
// Menu() ("Menu").
class GamePausePopup : public Tarnwick::UI::InterfaceElement {
public:
    using InterfaceElement::Open;
    // Pauses game time and sound, then shows the popup.
    void Open() override;
    // Resumes, then hides the popup.
    void Close() override;
    // Leaves the scene for the garage or the map; an unfinished tutorial is restarted first.
    void Menu();
};
