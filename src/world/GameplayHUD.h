#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class GameObject;
class Label;
class Slider;
class VehiclePhysics;

// The driving screen: gas and brake pedals, steering, the four-position shift lever (0 park,
// 1 reverse, 2 neutral, 3 drive), the camera button, and the speed and gear read-outs (refreshed
// on every fifth frame). It only raises input events; the truck is driven by InputManager.
// Main thread only.
class GameplayHUD : public Component {
public:
    // Authored.
    Label* _speedText = nullptr;
    Label* _gearText = nullptr;
    // The released and pressed pictures of each pedal; exactly one of each pair is shown.
    GameObject* _pedalGasNormal = nullptr;
    GameObject* _pedalGasPressed = nullptr;
    GameObject* _pedalBrakeNormal = nullptr;
    GameObject* _pedalBrakePressed = nullptr;
    // Whole-number positions 0..3.
    Slider* _shiftSlider = nullptr;
    // The hint that the lever is still in park while the gas is pressed.
    GameObject* _shiftHandbrakeIndicator = nullptr;

    // The screen's controls: 1 while a pedal is held, 0 when released; steering −1, 0 or 1.
    void UseGas(int axis);
    void UseBrakes(int axis);
    void UseSteering(int axis);
    // The lever's new position.
    void UseShift(float axis);
    void ChangeCamera();
    // Puts the lever in park when `activate` is set (the crane or the loading choice took over).
    void SetParking(bool activate);
    void SetParking() { SetParking(true); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetupVehicle(GameObject* vehicle);
    VehiclePhysics* Vehicle() const;

    Ref<GameObject> truck_;
    VehiclePhysics* _vehicle = nullptr;
};
