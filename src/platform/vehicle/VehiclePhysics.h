#pragma once
#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/vehicle/VehicleEngine.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleTransmission.h"

class Rigidbody;
class VehicleHitch;
class VehicleTrailer;
struct VehicleState;

// A drivable body on Bullet's raycast vehicle: a truck, or a trailer body (wheels, no engine).
// It sits on an object with a Rigidbody (the chassis) and its colliders.
//
// Set-up (before the first frame): the wheels (AddWheel), suspension, and optionally a hitch point
// (SetHitch: this body can pull a trailer) and a coupling point (SetCoupling: this body can be
// pulled). Engine power, steering rate and brake torque may be changed at any time.
//
// Modules: the hitch module (hitch()) and the trailer module (trailer()) do not exist at first:
// they are made in the vehicle's own start-up, in the frame after its first frame (Start), and
// stay null on a body without a hitch or coupling point. Wait for them before attaching.
//
// Driving: input() carries throttle, brakes, steering and handbrake; transmission() the gear.
// Every physics step the body turns its steered wheels toward steering × maxAngle at no more than
// the turn rate, drives its driven wheels from the engine through the gear, and brakes. A body
// pulled by another takes the brakes and handbrake of the vehicle at the front of its train.
// When the front vehicle is held (handbrake, or brakes with no throttle) and the whole train has
// come to rest, the train is put to sleep so it neither creeps nor jitters; any other input wakes it.
//
// Freezing: set the chassis Rigidbody kinematic; the vehicle stops simulating and holds its place.
//
// Settings that work (measured): chassis drag 0.001 and angular drag 0.05; trailer springs 27 and
// damping 2.5 (SuspensionSettings); friction 0.8 on beds and cargo; each loaded trailer no heavier
// than about twice the truck (heavier trains sway and can jackknife).
// Main thread only.
class VehiclePhysics : public Component {
public:
    VehiclePhysics();
    ~VehiclePhysics() override;

    void AddWheel(const WheelSettings& wheel);
    const std::vector<WheelSettings>& wheels() const { return wheels_; }
    SuspensionSettings& suspension() { return suspension_; }
    // A hitch at `localPoint` (this object's space) that can reach a coupling `reach` metres away.
    void SetHitch(const Vector3& localPoint, float reach = 1.5f);
    // The point by which this body is pulled (a kingpin or drawbar eye), in this object's space.
    void SetCoupling(const Vector3& localPoint);
    // The hitch and coupling points set above (this object's space), and whether they were set.
    Vector3 hitchPoint() const { return hitchPoint_; }
    bool hasHitch() const { return hasHitch_; }
    Vector3 couplingPoint() const { return couplingPoint_; }
    bool hasCoupling() const { return hasCoupling_; }

    VehicleEngine& engine() { return engine_; }
    VehicleTransmission& transmission() { return transmission_; }
    VehicleSteering& steering() { return steering_; }
    VehicleBrakes& brakes() { return brakes_; }
    VehicleInput& input() { return input_; }

    // The chassis body (on this object).
    Rigidbody* rigidbody() const;
    // Null until the vehicle's start-up has made them (see above).
    VehicleHitch* hitch() const { return hitch_.get(); }
    VehicleTrailer* trailer() const { return trailer_.get(); }
    // The vehicle pulling this one, and the one at the front of its train (itself if not pulled).
    VehiclePhysics* towedBy() const;
    VehiclePhysics* trainFront();
    // Every body of the train this vehicle leads, from itself backwards.
    std::vector<VehiclePhysics*> Train();

    // Horizontal speed of the chassis in m/s, never negative; and signed along its forward axis.
    float speed() const;
    float forwardSpeed() const;
    // The wheels' steering angle now, degrees (positive turns right).
    float steerAngle() const { return steerAngle_; }
    int wheelsInContact() const;
    // Mass the suspension carries beyond the chassis (kg): cargo plus the load on its hitch, as
    // last measured (every 10 steps).
    float loadMass() const { return loadMass_; }
    // Whether the train is held asleep by the parking brake logic.
    bool parked() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

private:
    friend struct VehicleState;
    void CreateModules();

    std::unique_ptr<VehicleState> state_;
    std::vector<WheelSettings> wheels_;
    SuspensionSettings suspension_;
    VehicleEngine engine_;
    VehicleTransmission transmission_;
    VehicleSteering steering_;
    VehicleBrakes brakes_;
    VehicleInput input_;
    std::unique_ptr<VehicleHitch> hitch_;
    std::unique_ptr<VehicleTrailer> trailer_;
    Vector3 hitchPoint_{0.0f};
    float hitchReach_ = 1.5f;
    bool hasHitch_ = false;
    Vector3 couplingPoint_{0.0f};
    bool hasCoupling_ = false;
    float steerAngle_ = 0.0f;
    float loadMass_ = 0.0f;
    int startFrame_ = -1;
};
