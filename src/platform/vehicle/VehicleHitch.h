#pragma once
#include <memory>

#include "platform/runtime/Math.h"

class VehiclePhysics;
class VehicleTrailer;
struct HitchState;

// The hitch module of a body that pulls: its hitch point and the trailer it holds.
// Made by VehiclePhysics during its start-up; owned by it.
//
// The joint is a six-axis constraint with the linear axes locked at the hitch point and the
// angles limited (yaw ±1.4 rad, an anti-jackknife stop; pitch ±0.6; roll ±0.15), solved with 50
// iterations and a stop ERP of 0.8: strong enough for a loaded three-trailer train.
class VehicleHitch {
public:
    VehicleHitch(VehiclePhysics& vehicle, const Vector3& localPoint, float reach);
    ~VehicleHitch();
    VehicleHitch(const VehicleHitch&) = delete;
    VehicleHitch& operator=(const VehicleHitch&) = delete;

    VehiclePhysics& vehicle() const { return vehicle_; }
    Vector3 localPoint() const { return localPoint_; }
    Vector3 worldPoint() const;
    float reach() const { return reach_; }

    // Joins the nearest free trailer module within reach of the hitch point to `owner` (the body
    // that carries this hitch). The trailer, and any train already behind it, is first moved by
    // the remaining gap so the coupling sits exactly on the hitch. Returns false (and logs a
    // warning) when no free trailer module is within reach. Attaching an attached hitch does
    // nothing and returns true.
    bool Attach(VehiclePhysics* owner);
    void Detach();
    bool isAttached() const;
    VehicleTrailer* attachedTrailer() const { return trailer_; }
    // Distance between the hitch point and the trailer's coupling point now (0 when detached).
    float separation() const;

private:
    friend class VehicleTrailer;
    VehiclePhysics& vehicle_;
    Vector3 localPoint_;
    float reach_;
    VehicleTrailer* trailer_ = nullptr;
    std::unique_ptr<HitchState> state_;
};
