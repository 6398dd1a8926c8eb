#pragma once
#include <string>
#include <vector>

#include "core/ui/InterfaceElement.h"

class GameObject;
class Image;

// The garage's bottom bar: two sections (trucks, trailers) of item buttons, the browse arrows,
// and the play, purchase and locked buttons. It never changes the roster itself: every control
// raises a GarageEvents request, and the bar redraws when the roster answers. Main thread only.
class GarageBottomView : public Tarnwick::UI::InterfaceElement {
public:
    // Authored.
    GameObject* _leftArrowButton = nullptr;
    GameObject* _rightArrowButton = nullptr;
    GameObject* _vehicleSection = nullptr;
    GameObject* _trailerSection = nullptr;
    // One per truck in roster order; one per trailer key, each object named after its key.
    std::vector<Image*> _vehicleButtons;
    std::vector<Image*> _trailerButtons;
    GameObject* _playButton = nullptr;
    // Its price label is a child.
    GameObject* _purchaseButton = nullptr;
    GameObject* _lockedButton = nullptr;
    std::string _orangeButtonImage;  // the selected item
    std::string _grayButtonImage;

    // The controls.
    void Next();
    void Previous();
    void SelectVehicle(const std::string& key);
    void SelectTrailer(const std::string& key);
    void ChangeSection();
    void Purchase();
    void Play();

    bool isVehicleSectionEnabled() const { return _isVehicleSectionEnabled; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateUI(const std::string& key);
    void UpdateArrows();
    void UpdateContent();
    void UpdateButtons();
    void ShowPurchase(int price);

    bool _isVehicleSectionEnabled = true;
};
