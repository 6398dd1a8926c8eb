#pragma once
#include <string>
#include <vector>

#include "garage/UpgradeElement.h"
#include "garage/UpperElement.h"
#include "platform/runtime/Component.h"

class GameObject;
class Label;

// The garage's upper part, shown only for an owned truck: tabbed panels (the upgrade panel among
// them) and the truck's odometer. It redraws when the roster reports a truck change, a purchase
// or an upgrade, and the odometer when the unit setting changes. Main thread only.
class GarageUI : public Component {
public:
    // Authored.
    GameObject* upperCenterPart = nullptr;
    std::vector<UpperElement> upperParts;
    std::vector<UpgradeElement> upgradeElements;
    Label* _odometer = nullptr;
    // Tab looks: blue an unselected tab, gray the selected one.
    std::string blueButtonImage;
    std::string orangeButtonImage;
    std::string grayButtonImage;

    // Opens the tab at index; -1 closes every tab but remembers which one was open.
    void ChangeUpperPanel(int index);
    // An upgrade button: the name of an UpgradeType in any letter case ("power").
    void UpgradeVehicle(const std::string& upgradeType);

    int selectedUpperPanelIndex() const { return _selectedUpperPanelIndex; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateUI(const std::string& key);
    void UpdateUpperPart();
    void UpdateUpgradePart();
    void UpdateOdometer(bool metric);

    int _selectedUpperPanelIndex = 0;
};
