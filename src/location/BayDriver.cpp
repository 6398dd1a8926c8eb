/*
 * Drives the truck by events and a control step each frame. The spawn event supplies the truck,
 * the ready event measures the lane and starts the drive, and a popup close or completed sequence
 * sends it on to the exit. While driving, LateUpdate projects the truck onto the lane as a
 * distance, picks a target speed for the phase and turns the speed and wheel-angle errors into
 * presses. Along and PointAt read along_, so OnVehicleReady must fill it before the phase leaves
 * Waiting.
 */
#include "location/BayDriver.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/events/GameEvents.h"
#include "core/events/LocationEvents.h"
#include "core/ui/InterfaceElement.h"
#include "platform/runtime/GameObject.h"
#include "platform/vehicle/VehiclePhysics.h"

namespace {

constexpr float kWheelbase = 4.0f;
constexpr int kDrive = 3;  // the lever's drive position

// Lane lengths and angles are taken on the ground plane, so the height of the truck's origin does
// not alter its progress.
Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }

}  // namespace

void BayDriver::OnEnable() {
    if (GameEvents* events = GameEvents::current) {
        events->OnVehicleSpawned.Subscribe(this, &BayDriver::OnVehicleSpawned);
        events->OnVehicleReady.Subscribe(this, &BayDriver::OnVehicleReady);
        events->OnTripFinish.Subscribe(this, &BayDriver::OnTripFinish);
    }
    if (LocationEvents* location = LocationEvents::current) {
        location->OnLoadingComplete.Subscribe(this, &BayDriver::OnSequenceComplete);
        location->OnUnloadingComplete.Subscribe(this, &BayDriver::OnSequenceComplete);
        location->OnLoadingPopupClose.Subscribe(this, &BayDriver::LeaveBay);
    }
}

void BayDriver::OnDisable() {
    hud_.ReleaseAll();
    if (GameEvents* events = GameEvents::current) {
        events->OnVehicleSpawned.Unsubscribe(this, &BayDriver::OnVehicleSpawned);
        events->OnVehicleReady.Unsubscribe(this, &BayDriver::OnVehicleReady);
        events->OnTripFinish.Unsubscribe(this, &BayDriver::OnTripFinish);
    }
    if (LocationEvents* location = LocationEvents::current) {
        location->OnLoadingComplete.Unsubscribe(this, &BayDriver::OnSequenceComplete);
        location->OnUnloadingComplete.Unsubscribe(this, &BayDriver::OnSequenceComplete);
        location->OnLoadingPopupClose.Unsubscribe(this, &BayDriver::LeaveBay);
    }
}

void BayDriver::OnVehicleSpawned(GameObject* vehicle) {
    truck_ = vehicle;
    vehicle_ = vehicle ? vehicle->GetComponent<VehiclePhysics>() : nullptr;
}

void BayDriver::OnVehicleReady() {
    if (!truck_ || lane.size() < 2) {
        Tarnwick::Log::Error("No truck or lane to drive the bay with");
        return;
    }
    // Holds one running distance per lane point: points 3 m and then 4 m apart give 0, 3, 7. It
    // must be complete before Along is called for the stop.
    along_.assign(1, 0.0f);
    for (size_t i = 1; i < lane.size(); ++i) along_.push_back(along_.back() + glm::length(Flat(lane[i] - lane[i - 1])));
    stopAt_ = Along(parkAt);
    phase_ = Phase::ToLoadingArea;
}

void BayDriver::OnSequenceComplete() {
    if (closesLoadingPopup) LeaveBay();
}

void BayDriver::LeaveBay() {
    if (phase_ != Phase::Parked && phase_ != Phase::ToLoadingArea) return;
    // The phase changes before the popup closes, so a close event that calls back into LeaveBay
    // finds ToExit and returns.
    phase_ = Phase::ToExit;
    if (closeBeforeLeaving && closeBeforeLeaving->isOpen()) closeBeforeLeaving->Close();
}

void BayDriver::OnTripFinish(std::string) {
    phase_ = Phase::Done;
    hud_.ReleaseAll();
}

// Projects the point onto each segment and keeps the nearest. For a segment from x = 0 to x = 10,
// a point at x = 4 and 3 m aside gives t = 0.4 and distance 4. The result stays between zero and
// the lane's length.
float BayDriver::Along(const Vector3& p) const {
    const Vector3 q = Flat(p);
    float best = 1e30f, bestS = 0.0f;
    for (size_t i = 0; i + 1 < lane.size(); ++i) {
        const Vector3 a = Flat(lane[i]), b = Flat(lane[i + 1]);
        const Vector3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // Two equal lane points make a segment of zero length; t = 0 avoids dividing by it.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(q - (a + ab * t));
        if (d < best) {
            best = d;
            bestS = along_[i] + t * std::sqrt(len2);
        }
    }
    return bestS;
}

// Inverse of Along. A distance below zero gives the first point, and one past the end continues
// the last segment, so there is still a point to aim at near the exit. The last two points must
// differ on the ground.
Vector3 BayDriver::PointAt(float s) const {
    for (size_t i = 1; i < lane.size(); ++i)
        if (s <= along_[i]) {
            const float len = along_[i] - along_[i - 1];
            const float t = len > 0.0f ? std::max(0.0f, s - along_[i - 1]) / len : 0.0f;
            return lane[i - 1] + (lane[i] - lane[i - 1]) * t;
        }
    const Vector3 dir = glm::normalize(Flat(lane.back() - lane[lane.size() - 2]));
    return lane.back() + dir * (s - along_.back());
}

// How much the lane turns over the next `span` metres, in radians.
float BayDriver::CurvatureAhead(float s, float span) const {
    const Vector3 a = Flat(PointAt(s + 1.0f) - PointAt(s)), b = Flat(PointAt(s + span + 1.0f) - PointAt(s + span));
    if (glm::length(a) < 1e-3f || glm::length(b) < 1e-3f) return 0.0f;
    // Rounding can push the dot product just past 1, where acos has no value, hence the clamp.
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

void BayDriver::Press(int gas, int brakes, int steering) {
    // Into drive first: the start, a popup or the crane view may have parked the truck. Pressed
    // only when the lever shows another position, as a finger moves it once.
    if (hud_.lever() != kDrive) hud_.SetLever(kDrive);
    hud_.SetGas(gas != 0);
    hud_.SetBrakes(brakes != 0);
    hud_.SetSteering(steering);
}

void BayDriver::LateUpdate() {
    // New entries start as closed, so a popup must be seen open before its closing counts.
    wasOpen_.resize(leaveOnClose.size(), false);
    for (size_t i = 0; i < leaveOnClose.size(); ++i) {
        const bool open = leaveOnClose[i] && leaveOnClose[i]->isOpen();
        if (wasOpen_[i] && !open) LeaveBay();
        wasOpen_[i] = open;
    }
    if (!truck_ || !vehicle_ || phase_ == Phase::Waiting || phase_ == Phase::Done) return;
    const Transform& t = truck_->transform();
    const float speed = vehicle_->speed();
    const float s = Along(t.position());

    float target = 0.0f;
    if (phase_ == Phase::ToLoadingArea) {
        const float left = stopAt_ - s;
        if (left <= 0.3f) {
            phase_ = Phase::Parked;
        } else {
            // Speed from which 0.8 m/s² of braking stops the truck half a metre short, plus 0.3
            // m/s to creep the rest. With 5.5 m left this is sqrt(8) + 0.3, about 3.1 m/s.
            target = std::min(cruiseSpeed, std::sqrt(2.0f * 0.8f * std::max(0.0f, left - 0.5f)) + 0.3f);
        }
    } else if (phase_ == Phase::ToExit) {
        target = CurvatureAhead(s, 12.0f) > 0.3f ? turnSpeed : cruiseSpeed;
    }
    if (phase_ == Phase::Parked) {
        // Standing in the area: off the gas, the brake held while the screen lets it be reached.
        hud_.SetGas(false);
        hud_.SetSteering(0);
        hud_.SetBrakes(true);
        return;
    }

    // Pure pursuit on a point a few metres ahead, pressed on the steering buttons with a dead
    // band so the wheels are not flicked every frame.
    const float lookAhead = std::clamp(4.0f + 0.8f * speed, 5.0f, 9.0f);
    const Vector3 aim = PointAt(s + lookAhead);
    const Vector3 local = t.InverseTransformDirection(Flat(aim - t.position()));
    // The floor on z keeps the angle below 90 degrees when the aim point is beside or behind the
    // truck.
    const float alpha = std::atan2(local.x, std::max(0.1f, local.z));
    // The wanted wheel angle as a share of the maximum. An alpha of 0.2 at 7.6 m look-ahead asks
    // for about 11.8 degrees, or 0.295 of a 40-degree maximum.
    const float wish = glm::degrees(std::atan(2.0f * kWheelbase * std::sin(alpha) / lookAhead)) /
                       std::max(1.0f, vehicle_->steering().maxAngle);
    const float angle = vehicle_->steerAngle() / std::max(1.0f, vehicle_->steering().maxAngle);
    int steer = 0;
    if (wish - angle > 0.08f) steer = 1;
    else if (wish - angle < -0.08f) steer = -1;

    // Gas goes on above 0.2 m/s of shortfall and, once on, stays until the target is reached. For
    // a target of 4.5 the brake comes on from 4.9; in between the truck coasts.
    const float error = target - speed;
    if (error > 0.0f) Press(error > 0.2f || hud_.gas() ? 1 : 0, 0, steer);
    else if (error > -0.4f) Press(0, 0, steer);
    else Press(0, 1, steer);
}
