#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "world/HudDriver.h"

class GameObject;
namespace Tarnwick::UI {
class InterfaceElement;
}
class VehiclePhysics;

// A driver for bots and tests in the loading bay (the program's --autodrive). It drives the
// truck along the yard's lane into the loading area and stops there; once a loading or
// unloading sequence has completed, or the loading popup was closed, it drives on round the loop
// and out through the exit (also when a notice that nothing can be loaded, such as the
// no-trailer popup, was closed). It works the driving screen's own controls (the lever, the pedals
// and the steering buttons), so the screen shows what the truck does, exactly as a player's
// hands would. Main thread only.
class BayDriver : public Component {
public:
    enum class Phase { Waiting, ToLoadingArea, Parked, ToExit, Done };

    // Authored by the scene builder: the lane's centre line (entry to exit, world space) and
    // where the truck's origin stops for loading.
    std::vector<Vector3> lane;
    Vector3 parkAt{0.0f};
    // Popups whose closing, once they were open, sends the truck on its way.
    std::vector<Tarnwick::UI::InterfaceElement*> leaveOnClose;
    // The popup a player closes before driving off (the loading popup, which a completed
    // sequence shows again).
    Tarnwick::UI::InterfaceElement* closeBeforeLeaving = nullptr;
    // Whether the driver closes the loading popup itself once a sequence completes, and leaves.
    // A bot playing the screen (--autoplay) closes it as the player, and the driver leaves then;
    // the tutorial waits for that close.
    static inline bool closesLoadingPopup = true;
    static void ResetForTests() { closesLoadingPopup = true; }

    float cruiseSpeed = 4.5f;  // m/s: a yard, not a road
    float turnSpeed = 3.0f;    // m/s through the loop

    Phase phase() const { return phase_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnVehicleSpawned(GameObject* vehicle);
    void OnVehicleReady();
    void LeaveBay();
    void OnSequenceComplete();
    void OnTripFinish(std::string key);
    // Distance along the lane of the point nearest to `p`.
    float Along(const Vector3& p) const;
    Vector3 PointAt(float s) const;
    float CurvatureAhead(float s, float span) const;
    void Press(int gas, int brakes, int steering);

    Ref<GameObject> truck_;
    VehiclePhysics* vehicle_ = nullptr;
    Phase phase_ = Phase::Waiting;
    std::vector<float> along_;
    float stopAt_ = 0.0f;
    // The driving screen's controls, pressed where they are as a finger would.
    HudDriver hud_;
    std::vector<bool> wasOpen_;
};
