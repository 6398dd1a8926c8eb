#pragma once
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

class GameObject;

// One wheel, authored on the template. `position` is the wheel centre with the spring at its rest
// length, in the vehicle object's local space; the body settles a little below that.
struct WheelSettings {
    Vector3 position{0.0f};
    float radius = 0.5f;
    bool steer = false;
    bool drive = false;
    bool brake = true;
    bool handbrake = false;
    GameObject* visual = nullptr;  // optional: posed like the wheel after every step
};

// Springs and tyres shared by the wheels of a body. Stiffness and damping are per kilogram of
// the body (Bullet's convention) and are scaled by the load its wheels carry (the dynamic bodies
// among its descendants, e.g. cargo on its bed, and the weight of a hitched trailer), so a loaded
// train sits as high as an empty one.
struct SuspensionSettings {
    float stiffness = 20.0f;  // 27 suits trailers
    float damping = 2.0f;     // 2.5 suits trailers
    float restLength = 0.4f;  // metres
    float maxTravel = 0.3f;   // metres
    float frictionSlip = 1.2f;
    float rollInfluence = 0.1f;
    float maxForce = 1e6f;  // newtons per wheel
};

// Steering: the wheels turn at most maxAngle degrees, at no more than turnRate degrees per second.
struct VehicleSteering {
    float maxAngle = 35.0f;
    float turnRate = 135.0f;
};

// Brakes: maxTorque (N·m) is the whole body's, shared by its braked wheels at full pedal; the
// handbrake holds the handbrake wheels with handbrakeTorque. A trailer brakes with its own
// values whenever the vehicle pulling it brakes.
struct VehicleBrakes {
    float maxTorque = 30000.0f;
    float handbrakeTorque = 60000.0f;
};
