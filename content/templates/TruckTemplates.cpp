#include <string>
#include <vector>

#include "content/models/VehicleModels.h"
#include "content/templates/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "world/PlayerController.h"

namespace VehicleTemplates {

namespace {

struct TruckBody {
    const char* key;
    float mass;  // kg
};

// Engine, steering and brakes come from the catalog ranges and the upgrade levels at start-up.
constexpr TruckBody kTrucks[] = {
    {"mimas", 5500.0f}, {"tethys", 6500.0f}, {"rhea", 7500.0f}, {"titan", 9000.0f}};

// A box collider on a new child of `root` covering the mesh of `part` (a piece of the display
// model): the truck collides with the shape it shows.
BoxCollider* ColliderFor(GameObject& root, GameObject* part, const std::string& name, float friction = 0.6f) {
    auto* renderer = part ? part->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer || !renderer->mesh()) return nullptr;
    const Vector3 lo = renderer->mesh()->boundsMin(), hi = renderer->mesh()->boundsMax();
    GameObject* o = GameObject::Create(name, &root);
    o->transform().SetLocalPosition(
        root.transform().InverseTransformPoint(part->transform().TransformPoint((lo + hi) * 0.5f)));
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(hi - lo);
    box->SetFriction(friction);
    return box;
}

// The garage's display model is the truck's look. It is shifted so its hitch sits on the hitch
// every trailer set expects, its wheels become the physics wheels (posed by the vehicle every
// step), and its chassis and cab get colliders.
void BuildTruck(GameObject& root, const TruckBody& body) {
    root.SetTag("Vehicle");
    GameObject* model = VehicleModels::BuildTruck(body.key, &root, "Model");
    model->transform().SetLocalPosition({0.0f, 0.0f, kTruckHitch.z - VehicleModels::TruckHitchZ(body.key)});
    const float length = -2.0f * (VehicleModels::TruckHitchZ(body.key) + 0.2f);
    const float front = model->transform().localPosition().z + length * 0.5f;

    ColliderFor(root, model->FindChild("Chassis"), "ChassisCollider");
    ColliderFor(root, model->FindChild("Frame"), "FrameCollider");
    // The cab is what the points' volumes look for.
    if (BoxCollider* cab = ColliderFor(root, model->FindChild("Cab"), "CabCollider"))
        cab->gameObject()->SetTag("Player");

    auto* rb = root.AddComponent<Rigidbody>();
    rb->SetMass(body.mass);
    rb->SetCenterOfMass({0.0f, 1.0f, front - length * 0.45f});
    rb->SetDrag(0.001f);
    rb->SetAngularDrag(0.05f);

    auto* v = root.AddComponent<VehiclePhysics>();
    std::vector<GameObject*> wheels;
    for (auto& child : model->children())
        if (child->name() == "Wheel") wheels.push_back(child.get());
    for (size_t i = 0; i < wheels.size(); ++i) {
        GameObject* tyre = wheels[i];
        // The model stands its wheels on the ground, so a wheel's height is its radius.
        const Vector3 at = root.transform().InverseTransformPoint(tyre->transform().position());
        const float radius = at.y;
        const bool steered = at.z > 0.0f;
        // A pivot for the vehicle to pose; the tyre keeps its own turn (axle along x) inside it.
        GameObject* pivot = GameObject::Create("WheelPivot" + std::to_string(i), &root);
        pivot->transform().SetLocalPosition(at);
        const Quaternion turn = tyre->transform().localRotation();
        tyre->SetParent(pivot, false);
        tyre->transform().SetLocalPosition(Vector3(0.0f));
        tyre->transform().SetLocalRotation(turn);
        WheelSettings w{{at.x, radius - 0.08f, at.z}, radius, steered, !steered, true, !steered};
        w.visual = pivot;
        v->AddWheel(w);
    }
    v->steering().maxAngle = 35.0f;
    v->brakes().handbrakeTorque = 60000.0f;
    v->SetHitch(kTruckHitch, 1.5f);
    root.AddComponent<PlayerController>();
}

}  // namespace

void RegisterTrucks() {
    for (const TruckBody& body : kTrucks)
        Resources::RegisterTemplate(std::string("App/Prefabs/Vehicles/") + body.key,
                                    [body](GameObject& root) { BuildTruck(root, body); });
}

}  // namespace VehicleTemplates
