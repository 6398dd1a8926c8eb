#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"

class Image;
class Label;

// The transition screen: shows a random background, loads `ApplicationManager::nextSceneName`
// at once with its activation held until the countdowns have run (so the scene is built while
// they run), and animates the bar, the percentage and the "Loading" caption meanwhile.
class LoadingUI : public Component {
public:
    Label* _loadingText = nullptr;
    Label* _percentText = nullptr;
    Image* _fillImage = nullptr;
    Image* _backgroundImage = nullptr;
    std::vector<std::string> _backgroundImages;  // sprite names; at least one

    // "{0:0%}" of a fill clamped to [0, 1]: "0%", "45%", "100%".
    static std::string FormatPercent(float fill);
    // The bar's fill for a load's progress; a held load reports at most 0.9.
    static float FillFor(float progress);
    // One step of the caption: "Loading." -> "Loading.." -> "Loading..." -> "Loading" -> ...
    static void StepCaption(std::string& text, int& dots);

protected:
    void Start() override;

private:
    Routine Loading();
    Routine LoadingText();
    WaitForSeconds _countdown{1.0f};  // shared by both routines
};
