/*
 * Keeps a process-wide list of the live trailer modules: construction appends to it, and
 * destruction lets go of the hitch before leaving it.
 */
#include "platform/vehicle/VehicleTrailer.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/vehicle/VehicleHitch.h"
#include "platform/vehicle/VehiclePhysics.h"

namespace {
std::vector<VehicleTrailer*>& Registry() {
    // A function-local static is created on first use, so the list exists before the first trailer
    // registers.
    static std::vector<VehicleTrailer*> all;
    return all;
}
}  // namespace

VehicleTrailer::VehicleTrailer(VehiclePhysics& vehicle, const Vector3& localPoint)
    : vehicle_(vehicle), localPoint_(localPoint) {
    Registry().push_back(this);
}

VehicleTrailer::~VehicleTrailer() {
    if (attachedTo_) attachedTo_->Detach();
    std::erase(Registry(), this);
}

Vector3 VehicleTrailer::worldPoint() const {
    return vehicle_.transform()->TransformPoint(localPoint_);
}

const std::vector<VehicleTrailer*>& VehicleTrailer::All() {
    return Registry();
}
