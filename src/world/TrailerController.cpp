/*
 * Ties the bodies of a trailer set to their cargo beds. Awake builds _cargoControllers from the
 * authored _trailers, and the capacity, amount and type queries read that list, so they have
 * answers only after Awake. Freezing goes through _trailers instead and so reaches bodies without
 * a bed.
 */
#include "world/TrailerController.h"

#include "core/Log.h"
#include "core/events/InputEvents.h"
#include "location/CargoController.h"
#include "location/CargoObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "save/PlayerData.h"

void TrailerController::Awake() {
    _cargoControllers.clear();
    if (_trailers.empty()) {
        Tarnwick::Log::Error("No trailers attached to the controller!");
        return;
    }
    for (size_t i = 0; i < _trailers.size(); ++i) {
        CargoController* bed = _trailers[i]->gameObject()->GetComponentInChildren<CargoController>(true);
        if (!bed) {
            Tarnwick::Log::Error("Trailer " + _trailers[i]->gameObject()->name() + " has no cargo bed");
            continue;
        }
        _cargoControllers.push_back(bed);
        // The slot follows the body and not the place in the bed list: if body 0 has no bed, the
        // bed of body 1 still gets slot 2, and its saved cargo stays with it.
        bed->SetIndex(static_cast<int>(i) + 1);
    }
    // Restored only once every bed knows its slot, so a bed never reads another's string.
    for (CargoController* bed : _cargoControllers) bed->LoadCargo();
}

void TrailerController::OnEnable() {
    if (InputEvents::current)
        InputEvents::current->OnCraneSelected.Subscribe(this, &TrailerController::FreezeTrailers);
}

void TrailerController::OnDisable() {
    if (InputEvents::current)
        InputEvents::current->OnCraneSelected.Unsubscribe(this, &TrailerController::FreezeTrailers);
}

int TrailerController::GetCapacity(ResourceType resourceType) const {
    int capacity = 0;
    for (const CargoController* bed : _cargoControllers) {
        auto it = bed->CargoPresets().find(resourceType);
        // A bed with no preset for this type adds nothing; beds with 4 and 6 places give 10.
        if (it != bed->CargoPresets().end()) capacity += static_cast<int>(it->second.transforms.size());
    }
    return capacity;
}

int TrailerController::GetCargoAmount() const {
    int amount = 0;
    for (const CargoController* bed : _cargoControllers) amount += static_cast<int>(bed->Cargo().size());
    return amount;
}

ResourceType TrailerController::GetCargoType() const {
    for (const CargoController* bed : _cargoControllers) {
        if (bed->Cargo().empty()) continue;
        const Ref<GameObject>& first = bed->Cargo().front();
        if (first)
            if (auto type = CargoObject::TypeOf(first->name())) return *type;
        // Only the first loaded bed is asked. If its first unit is gone or has a name without a
        // type, the answer is the pending resource, even when a later bed is loaded.
        break;
    }
    return PlayerData::point.Resource();
}

void TrailerController::FreezeTrailers(bool freeze) {
    for (VehiclePhysics* body : _trailers)
        if (Rigidbody* rb = body->rigidbody()) rb->SetIsKinematic(freeze);
}
