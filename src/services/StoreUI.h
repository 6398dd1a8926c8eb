#pragma once
#include "core/ui/InterfaceElement.h"

class RectTransform;

// The rewards screen: a scrollable panel with the free coins and free skips videos. Any screen
// can build it (content/scenes/StorePanel.h) and open it.
class StoreUI : public Tarnwick::UI::InterfaceElement {
public:
    // Authored: the scrolled content.
    RectTransform* _contentView = nullptr;

    using InterfaceElement::Open;
    // Scrolls back to the start, then shows the panel.
    void Open() override;
    void FreeCoins();
    void FreeSkips();
};
