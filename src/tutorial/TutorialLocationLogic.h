#pragma once
#include <string>

#include "tutorial/TutorialController.h"

// The loading bay's tutorial steps, the same for each of the four visits: drive into the loading
// area, open the choice popup, choose automatic loading, set the quantity, start, wait for the
// end, close the popup and leave.
class TutorialLocationLogic : public TutorialController {
protected:
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnLoadingAreaEnter();
    void OnLoadingButtonClick();
    void OnSelectAutomaticLoading();
    void OnSliderValueChaged(int value);
    void OnLoadingBegin();
    void OnUnloadingBegin();
    void OnLoadingComplete();
    void OnUnloadingFinish();
    void OnLoadingPopupClosed();
    void OnLocationLeave(const std::string& key);
};
