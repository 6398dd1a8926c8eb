#pragma once
#include <string>

#include "tutorial/TutorialController.h"

// The garage's tutorial steps: buy mimas, switch the bottom section, select and buy the timber
// trailer, press play. Each handler accepts every step up to its limit, so a player who did a
// step early (bought the trailer while the popup talked) is not held back.
class TutorialGarageLogic : public TutorialController {
protected:
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnVehiclePurchased(const std::string& key);
    void OnSectionChanged(bool isVehicleSectionEnabled);
    void OnTrailerSelected(const std::string& name);
    void OnTrailerPurchased(const std::string& key);
    void OnClickPlay();
};
