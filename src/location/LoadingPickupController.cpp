/*
 * Keeps a list of the vehicle colliders inside the area and raises the enter event when it gets
 * its first entry and the exit event once it is empty again.
 */
#include "location/LoadingPickupController.h"

#include <algorithm>

#include "core/events/LocationEvents.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace {

// The truck and trailer templates carry the tag on their root; their colliders sit below it.
bool IsVehiclePart(const Transform* t) {
    while (t->parent()) t = t->parent();
    return t->gameObject().CompareTag("Vehicle");
}

}  // namespace

void LoadingPickupController::OnTriggerEnter(Collider* other) {
    if (!other || !IsVehiclePart(other->transform())) return;
    // One entry per collider, not per transform: two colliders on one object are listed twice, and
    // each exit erases one, so the area stays occupied until both are out.
    _parts.push_back(other->transform());
    if (_parts.size() == 1 && LocationEvents::current) LocationEvents::current->LoadingAreaEnter();
}

void LoadingPickupController::OnTriggerExit(Collider* other) {
    if (!other || !IsVehiclePart(other->transform())) return;
    auto it = std::find(_parts.begin(), _parts.end(), other->transform());
    if (it != _parts.end()) _parts.erase(it);
    if (_parts.empty() && LocationEvents::current) LocationEvents::current->LoadingAreaExit();
}
