#pragma once
#include "core/ui/InterfaceElement.h"

class GameObject;
class Image;
class Label;
class Slider;

// Automatic loading: the player picks a quantity on the slider and starts the sequence, paid or
// after a rewarded video. Shows the pending resource and trailer, the price, the stock the action
// draws on and the trailers' fill. Listens while open: to production ticks (redraw) and to the
// four loading rewards, each of which starts its sequence with the slider's quantity.
//
// Texts: integers are plain decimals; the slider value and the products with it are 32-bit
// floats in their shortest form, without a decimal point when whole. Main thread only.
class PointLoadingPopup : public Tarnwick::UI::InterfaceElement {
public:
    // Authored.
    Image* _resourceImage = nullptr;
    Image* _trailerImage = nullptr;
    Label* _headerText = nullptr;
    Label* _resourceText = nullptr;
    Label* _requireText = nullptr;
    Label* _availableText = nullptr;
    Label* _trailerText = nullptr;
    Label* _actionText = nullptr;
    Label* _adsText = nullptr;
    // Its minimum and whole-number setting are authored; the maximum follows the pending action.
    Slider* _slider = nullptr;
    GameObject* _actionButton = nullptr;
    GameObject* _adsButton = nullptr;

    using InterfaceElement::Open;
    // Redraws, shows the popup, raises LoadingPopupOpen.
    void Open() override;
    // Hides the popup, raises LoadingPopupClose.
    void Close() override;

    // The slider's value-change callback: raises LoadingSliderValueChanged with the value
    // truncated, and rewrites the texts that depend on it.
    void OnSliderValueChanged();
    // The action button: starts the paid sequence for the pending action. A zero quantity or a
    // purchase the coins do not cover does nothing.
    void StartProcess();
    // The ads button: asks for the rewarded video of the pending action.
    void PlayAds();

    int cargoQuantity() const { return _cargoQuantity; }
    int trailerCapacity() const { return _trailerCapacity; }
    int available() const { return _available; }

protected:
    // Subscribes, then opens itself: the popup refreshes whenever it becomes active.
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateUI();
    void UpdateSliderTexts();
    float Quantity() const;
    // The reward handlers.
    void FreePurchase();
    void Import();
    void Export();
    void Sell();

    int _cargoQuantity = 0;
    int _trailerCapacity = 0;
    int _available = 0;
};
