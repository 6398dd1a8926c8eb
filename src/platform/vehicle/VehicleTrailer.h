#pragma once
#include <vector>

#include "platform/runtime/Math.h"

class VehicleHitch;
class VehiclePhysics;

// The trailer module of a pulled body: its coupling point, and the hitch holding it, if any.
// Made by VehiclePhysics during its start-up; owned by it.
class VehicleTrailer {
public:
    VehicleTrailer(VehiclePhysics& vehicle, const Vector3& localPoint);
    ~VehicleTrailer();
    VehicleTrailer(const VehicleTrailer&) = delete;
    VehicleTrailer& operator=(const VehicleTrailer&) = delete;

    VehiclePhysics& vehicle() const { return vehicle_; }
    Vector3 localPoint() const { return localPoint_; }
    Vector3 worldPoint() const;
    VehicleHitch* attachedTo() const { return attachedTo_; }
    bool isAttached() const { return attachedTo_ != nullptr; }

    // Every trailer module alive, in creation order.
    static const std::vector<VehicleTrailer*>& All();

private:
    friend class VehicleHitch;
    VehiclePhysics& vehicle_;
    Vector3 localPoint_;
    VehicleHitch* attachedTo_ = nullptr;
};
