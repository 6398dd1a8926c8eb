/*
 * Turns the first entry of a Player-tagged collider into one TripFinish with this point's name;
 * later entries do nothing.
 */
#include "world/PointController.h"

#include "core/events/GameEvents.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"

void PointController::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player") || _isActivated) return;
    // Set before the event, so an entry during its handlers is ignored too.
    _isActivated = true;
    if (GameEvents::current) GameEvents::current->TripFinish(name);
}
