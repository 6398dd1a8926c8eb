#pragma once
#include <string>

#include "tutorial/TutorialController.h"

// The World's tutorial steps: arriving at the forest, the sawmill and the market.
class TutorialWorldLogic : public TutorialController {
protected:
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnArrive(const std::string& key);
};
