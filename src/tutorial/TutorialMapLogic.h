#pragma once
#include <string>

#include "core/GameTypes.h"
#include "tutorial/TutorialController.h"

// The map's tutorial steps: the popups to open, the trips to start and the trade items to tap.
// At a few steps it puts the game into the state the guided path needs: the first trailer's
// cargo (five Logs, four Planks) for the trips that carry it, the sawmill's Logs topped up before
// and after its build, and one store review request when the sawmill is built.
class TutorialMapLogic : public TutorialController {
public:
    // The cargo strings the tutorial stores for the first trailer (index 1).
    static const char* LogsCargo();
    static const char* PlanksCargo();

protected:
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnSourcePopupOpen(const std::string& key);
    void OnClickDrive(const std::string& key);
    void OnResourcePurchase(ResourceType resourceType);
    void OnBuildingPopupOpen(const std::string& key);
    void OnFactoryBuilt();
    void OnFactoryPopupOpen(const std::string& key);
    void OnMarketPopupOpen();
    void OnResourceImport(ResourceType resourceType);
    void OnResourceExport(ResourceType resourceType);
    void OnResourceSell(ResourceType resourceType);
};
