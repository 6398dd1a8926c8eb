/*
 * Rebuilds the pose of the whole train from one road point. The spawn and trip events keep truck_
 * and finished_, which decide whether a reset may run. ResetVehicle picks the road point and
 * heading, records the cargo relative to its bodies, then places the truck, the trailers from
 * front to back and last the cargo. The cargo must be recorded before the first body moves, or its
 * old place on the bed is lost.
 */
#include "world/VehicleRecovery.h"

#include <cmath>
#include <vector>

#include "core/Log.h"
#include "core/events/GameEvents.h"
#include "location/CargoController.h"
#include "platform/navigation/RoadGraph.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/vehicle/VehiclePhysics.h"

namespace {

// An object with a Rigidbody is moved through it and loses its speed and spin, so it does not
// carry the old motion on from the new spot; others move by their transform.
void Place(GameObject* o, const Vector3& position, const Quaternion& rotation) {
    if (auto* body = o->GetComponent<Rigidbody>()) {
        body->SetPosition(position);
        body->SetRotation(rotation);
        body->SetVelocity(Vector3(0.0f));
        body->SetAngularVelocity(Vector3(0.0f));
        body->WakeUp();
    } else {
        o->transform().SetPositionAndRotation(position, rotation);
    }
}

}  // namespace

void VehicleRecovery::OnEnable() {
    if (GameEvents* events = GameEvents::current) {
        events->OnVehicleSpawned.Subscribe(this, &VehicleRecovery::OnVehicleSpawned);
        events->OnTripFinish.Subscribe(this, &VehicleRecovery::OnTripFinish);
    }
}

void VehicleRecovery::OnDisable() {
    if (GameEvents* events = GameEvents::current) {
        events->OnVehicleSpawned.Unsubscribe(this, &VehicleRecovery::OnVehicleSpawned);
        events->OnTripFinish.Unsubscribe(this, &VehicleRecovery::OnTripFinish);
    }
}

void VehicleRecovery::OnVehicleSpawned(GameObject* vehicle) {
    truck_ = vehicle;
    finished_ = false;
}

void VehicleRecovery::OnTripFinish(std::string) {
    finished_ = true;
}

void VehicleRecovery::ResetVehicle() {
    // After the trip's end a reset does nothing until another truck is spawned.
    if (!truck_ || !roads || finished_ || roads->roads().empty()) return;
    auto* vehicle = truck_->GetComponent<VehiclePhysics>();
    if (!vehicle) return;
    const Transform& t = truck_->transform();

    // The nearest road and the way along it closest to the truck's heading.
    const RoadGraph::RoadPoint at = roads->NearestRoadPoint(t.position());
    const RoadGraph::Road& road = roads->roads()[static_cast<size_t>(at.road)];
    const Vector3 a = roads->nodes()[static_cast<size_t>(road.a)].position;
    const Vector3 b = roads->nodes()[static_cast<size_t>(road.b)].position;
    Vector3 along = b - a;
    along.y = 0.0f;
    along = glm::normalize(along);
    Vector3 facing = t.forward();
    facing.y = 0.0f;
    // A negative dot product means more than 90 degrees apart: on a road along +x, a truck facing
    // (-0.8, 0, 0.6) gives -0.8, so the direction is turned to -x.
    if (glm::dot(facing, along) < 0.0f) along = -along;
    Vector3 point = at.point;
    point.y = 0.0f;
    // Off a spur's dead end (a point's volume), facing out of it.
    for (auto [end, other] : {std::pair{road.a, road.b}, std::pair{road.b, road.a}}) {
        // An end where other roads meet is no dead end and needs no clearance.
        if (roads->RoadsAt(end).size() != 1) continue;
        const Vector3 deadEnd = roads->nodes()[static_cast<size_t>(end)].position;
        Vector3 out = roads->nodes()[static_cast<size_t>(other)].position - deadEnd;
        out.y = 0.0f;
        const float length = glm::length(out);
        out /= std::max(length, 1e-3f);
        const float from = glm::dot(point - deadEnd, out);
        // With 30 to keep clear, a truck 12 from the end of a 100 long spur moves to 30; on a 40
        // long spur it moves to the middle, 20, and not past the far half.
        if (from < clearOfDeadEnd) point = deadEnd + out * std::min(clearOfDeadEnd, length * 0.5f);
        // Here the way out replaces the heading chosen from the truck.
        if (from < clearOfDeadEnd) along = out;
    }
    const Vector3 right(along.z, 0.0f, -along.x);
    // Yaw alone, so pitch and roll are gone: +z gives 0 degrees and +x gives 90.
    const Quaternion rotation = math::Euler({0.0f, glm::degrees(std::atan2(along.x, along.z)), 0.0f});
    // Heading +z from (10, 0, 50) with the default offsets, the truck lands at (12.25, 0.25, 50).
    const Vector3 position = point + right * laneOffset + Vector3(0.0f, lift, 0.0f);

    // Every body of the train and the cargo aboard it, as it sits on its bed now.
    struct Unit {
        GameObject* object;
        Vector3 localPosition;
        Quaternion localRotation;
    };
    const std::vector<VehiclePhysics*> train = vehicle->Train();
    // One list per body, left empty where there is no bed, so cargo[i] matches train[i] below.
    std::vector<std::vector<Unit>> cargo(train.size());
    for (size_t i = 0; i < train.size(); ++i) {
        auto* bed = train[i]->gameObject()->GetComponentInChildren<CargoController>();
        if (!bed) continue;
        // Poses are taken relative to the body and not the bed object, and the same transform
        // turns them back into world poses later.
        const Transform& bt = train[i]->gameObject()->transform();
        for (const Ref<GameObject>& unit : bed->Cargo())
            if (unit)
                cargo[i].push_back({unit.get(), bt.InverseTransformPoint(unit->transform().position()),
                                    glm::inverse(bt.rotation()) * unit->transform().rotation()});
    }

    // The truck first, then each trailer with its coupling on the hitch of the body before it.
    Place(truck_.get(), position, rotation);
    Vector3 hitch = position + rotation * vehicle->hitchPoint();
    for (size_t i = 1; i < train.size(); ++i) {
        VehiclePhysics* body = train[i];
        // Solves for the origin that puts the coupling on the hitch. Heading +z with the hitch at
        // z = 100 and a coupling 4 ahead of the origin, the body goes to 96; if its own hitch is 5
        // behind, the next coupling goes to 91.
        const Vector3 p = hitch - rotation * body->couplingPoint();
        Place(body->gameObject(), p, rotation);
        hitch = p + rotation * body->hitchPoint();
    }
    for (size_t i = 0; i < train.size(); ++i) {
        const Transform& bt = train[i]->gameObject()->transform();
        for (const Unit& u : cargo[i])
            Place(u.object, bt.TransformPoint(u.localPosition), bt.rotation() * u.localRotation);
    }
    ++resets_;
    Tarnwick::Log::Info("Truck put back on the road at (" + std::to_string(static_cast<int>(position.x)) +
                        ", " + std::to_string(static_cast<int>(position.z)) + ")");
}
