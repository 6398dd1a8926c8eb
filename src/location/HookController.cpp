/*
 * Keeps one catch candidate for the crane, which reads it only when a catch input arrives.
 */
#include "location/HookController.h"

#include "location/CargoObject.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"

void HookController::OnTriggerEnter(Collider* other) {
    GameObject* unit = other->gameObject();
    if (!unit->CompareTag(CargoObject::kTag)) return;
    cargo = Ref<GameObject>(unit);
}

void HookController::OnTriggerExit(Collider* other) {
    GameObject* unit = other->gameObject();
    if (!unit->CompareTag(CargoObject::kTag)) return;
    // If A enters, then B, A's exit leaves B remembered.
    if (cargo.get() == unit) cargo = nullptr;
}
