/*
 * Re-aims the object's rig whenever a vehicle spawns while the component is enabled; a null
 * vehicle or an object without a rig leaves the view unchanged.
 */
#include "world/ChaseCamera.h"

#include "core/events/GameEvents.h"
#include "platform/runtime/GameObject.h"
#include "platform/vehicle/OrbitCameraRig.h"

void ChaseCamera::OnEnable() {
    if (GameEvents::current)
        GameEvents::current->OnVehicleSpawned.Subscribe(this, &ChaseCamera::SetNewTarget);
}

void ChaseCamera::OnDisable() {
    if (GameEvents::current)
        GameEvents::current->OnVehicleSpawned.Unsubscribe(this, &ChaseCamera::SetNewTarget);
}

void ChaseCamera::SetNewTarget(GameObject* vehicle) {
    if (auto* rig = GetComponent<OrbitCameraRig>(); rig && vehicle) {
        rig->SetTarget(&vehicle->transform());
        rig->Snap();
    }
}
