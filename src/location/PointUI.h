#pragma once
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class GameObject;
class PointCraneView;
class PointLoadingPopup;
class PointSelectionPopup;
class PointTrailerPopup;
class PointWarningPopup;
class VehiclePhysics;

// The loading bay's screen: the loading button while the truck stands in the loading area, the
// choice between automatic loading and the crane, and the two canvases hidden while a loading or
// unloading sequence runs. It sits outside both canvases, so hiding them never silences it.
// The loading button waits for the truck to stand: its popups cover the pedals and a sequence
// hides them, so a train still rolling when it is tapped would roll on, unbraked and steered as
// it was, while units are put on its beds. Main thread only.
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

    // Below this speed (m/s) the truck stands, for the loading button.
    float standingSpeed = 0.3f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnVehicleSpawned(GameObject* vehicle);
    // Whether the truck stands still (or there is no truck to wait for).
    bool TruckStands() const;
    void EnableLoadingButton();
    void DisableLoadingButton();
    void EnableUI();
    void DisableUI();

    // Lives for the scene; not saved.
    bool _automaticLoadingEnabled = false;
    bool inLoadingArea_ = false;
    Ref<GameObject> truck_;
    VehiclePhysics* vehicle_ = nullptr;
};
