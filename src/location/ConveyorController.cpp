#include "location/ConveyorController.h"

#include "location/CargoObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

void ConveyorController::OnTriggerStay(Collider* other) {
    if (!other) return;
    GameObject* unit = other->gameObject();
    if (!unit->CompareTag(CargoObject::kTag)) return;
    Rigidbody* body = unit->GetComponent<Rigidbody>();
    // A unit on the crane hook (kinematic) or frozen on a bed follows its parent, not the belt.
    if (!body || body->isKinematic() || body->constraints() == RigidbodyConstraints::FreezeAll) return;
    // The whole velocity is replaced, its vertical part too: the belt holds the unit on its line.
    body->SetVelocity(transform()->forward() * _speed * static_cast<float>(_direction));
}
