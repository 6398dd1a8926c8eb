#pragma once
#include "platform/runtime/Component.h"

class GameObject;
class PointCraneView;
class PointLoadingPopup;
class PointSelectionPopup;
class PointTrailerPopup;
class PointWarningPopup;

// The loading bay's screen: the loading button while the truck stands in the loading area, the
// choice between automatic loading and the crane, and the two canvases hidden while a loading or
// unloading sequence runs. It sits outside both canvases, so hiding them never silences it.
// Main thread only.
class PointUI : public Component {
public:
    // Authored.
    GameObject* _gameplayCanvas = nullptr;
    GameObject* _locationCanvas = nullptr;
    PointLoadingPopup* _loadingPopup = nullptr;
    PointSelectionPopup* _selectionPopup = nullptr;
    PointWarningPopup* _warningPopup = nullptr;
    PointTrailerPopup* _trailerPopup = nullptr;
    PointCraneView* _craneView = nullptr;
    GameObject* _loadingButton = nullptr;

    // The loading button: the no-trailer notice, the warning about other cargo aboard, the loading
    // popup once automatic loading was chosen in this scene, or else the choice.
    void OpenSelectionPopup();
    // The selection popup's two choices.
    void SelectAutomatic();
    void SelectManual();

    bool automaticLoadingEnabled() const { return _automaticLoadingEnabled; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnableLoadingButton();
    void DisableLoadingButton();
    void EnableUI();
    void DisableUI();

    // Lives for the scene; not saved.
    bool _automaticLoadingEnabled = false;
};
