#pragma once
#include <vector>

#include "core/GameTypes.h"
#include "platform/runtime/Component.h"

class CargoController;
class VehiclePhysics;

// The root of a trailer set: its trailer bodies in hitching order (element 0 is hitched to the
// truck, element i + 1 to element i) and one cargo bed per body, in the same order. Answers the
// loading bay's questions about capacity, load and cargo type, and freezes the bodies while the
// crane is in use. Main thread only.
class TrailerController : public Component {
public:
    const std::vector<VehiclePhysics*>& Trailers() const { return _trailers; }
    const std::vector<CargoController*>& CargoControllers() const { return _cargoControllers; }

    // Units of `resourceType` the whole set can carry: the slots of every bed's preset.
    int GetCapacity(ResourceType resourceType) const;
    // Units on the whole set now.
    int GetCargoAmount() const;
    // The type of the first listed unit of the first non-empty bed; the pending location
    // resource when every bed is empty.
    ResourceType GetCargoType() const;

    // Authored: the trailer bodies in hitching order.
    std::vector<VehiclePhysics*> _trailers;

protected:
    // Finds each body's bed, gives it its save slot (body i uses i + 1) and restores its cargo.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FreezeTrailers(bool freeze);

    std::vector<CargoController*> _cargoControllers;
};
