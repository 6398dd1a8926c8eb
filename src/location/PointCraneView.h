#pragma once
#include "core/ui/InterfaceElement.h"

class GameObject;
class Label;

// The crane's controls over the driving screen: the toggle between driving and the crane, the
// hold buttons of the four crane motions, the hook button, and for a pending purchase or export
// the button that puts one unit of the location's stock on the conveyor, with an optional
// five-second wait. It only raises input events; the crane answers them. Listens while open to
// production ticks (the shown stock), to CraneSelected (which controls are shown) and to
// CraneCatch (the hook picture, also when a trailer bed releases the hook). Main thread only.
class PointCraneView : public Tarnwick::UI::InterfaceElement {
public:
    // Authored.
    GameObject* _vehicleControlView = nullptr;
    GameObject* _craneControlView = nullptr;
    GameObject* _purchaseButton = nullptr;
    Label* _purchaseTypeText = nullptr;
    Label* _purchaseAmountText = nullptr;
    GameObject* _exportButton = nullptr;
    Label* _exportTypeText = nullptr;
    Label* _exportAmountText = nullptr;
    GameObject* _countdownButton = nullptr;
    Label* _countdownText = nullptr;
    // The two icons of the controls toggle: the truck is shown while the crane is selected.
    GameObject* _vehicleImage = nullptr;
    GameObject* _craneImage = nullptr;
    // The two icons of the hook button: release is shown while the hook is closed.
    GameObject* _hookCatchImage = nullptr;
    GameObject* _hookReleaseImage = nullptr;

    // Shows the purchase button for a pending purchase, the export button for a pending export,
    // each with the upper-case resource name and the stock it draws on.
    void UpdateUI();
    // The controls toggle: flips between driving and the crane, raises CraneSelected.
    void ChangeControls();
    // The hold buttons: -1 or +1 while held, 0 on release, raised unchanged.
    void CraneRotate(int axis);
    void CraneMove(int axis);
    void CraneLift(int axis);
    void CraneRotateHook(int axis);
    // The hook button: flips the hook, raises CraneCatch.
    void CraneCatch();
    // Shows the countdown button with "Wait 5 sec" down to "Wait 1 sec", a second each, then
    // hides it. A second call runs a second countdown beside the first.
    void EnableCountdown();

    bool isCraneActivated() const { return _isCraneActivated; }
    bool isCraneHookActivated() const { return _isCraneHookActivated; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnChangeControls(bool isChanged);
    void UpdateCraneHookImage(bool isActivated);
    Routine Countdown();

    bool _isCraneActivated = false;
    bool _isCraneHookActivated = false;
    int _countdowns = 0;
};
