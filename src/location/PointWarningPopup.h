#pragma once
#include "core/ui/InterfaceElement.h"

class Image;
class Label;

// The warning that the trailers hold cargo of another type than the pending resource: discard it,
// or watch a rewarded video and sell it all for half its market price. Listens while open to the
// sell-excess reward. Main thread only.
class PointWarningPopup : public Tarnwick::UI::InterfaceElement {
public:
    // Authored.
    Image* _resourceActualImage = nullptr;
    Image* _resourceSelectedImage = nullptr;
    Image* _trailerImage = nullptr;
    Label* _sellText = nullptr;

    using InterfaceElement::Open;
    // Redraws, then shows the popup. Raises nothing.
    void Open() override;

    // The discard button: empties every trailer (each saves its empty cargo), then closes.
    void DeleteCargo();
    // The sell button: asks for the sell-excess video.
    void PlayAds();

    // Half the sale value of everything aboard at the price of the type aboard, truncated.
    static int SellValue();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateUI();
    // The reward: pays SellValue(), then discards the cargo.
    void Sell();
};
