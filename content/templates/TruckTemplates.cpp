#include <string>

#include "content/templates/TemplateParts.h"
#include "content/templates/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "world/PlayerController.h"

namespace VehicleTemplates {

namespace {

struct TruckLook {
    const char* key;
    float mass;      // kg
    float length;    // chassis, metres; the rear end stays just behind the hitch
    Vector3 colour;  // 0..255
};

// Engine, steering and brakes come from the catalog ranges and the upgrade levels at start-up.
constexpr TruckLook kTrucks[] = {
    {"mimas", 5500.0f, 6.6f, {232, 176, 39}},
    {"tethys", 6500.0f, 7.0f, {52, 120, 196}},
    {"rhea", 7500.0f, 7.4f, {196, 58, 48}},
    {"titan", 9000.0f, 7.8f, {46, 112, 74}},
};

void BuildTruck(GameObject& root, const TruckLook& look) {
    using namespace TemplateParts;
    root.SetTag("Vehicle");
    const MaterialPtr paint = Colour(int(look.colour.x), int(look.colour.y), int(look.colour.z));
    const MaterialPtr frame = Colour(60, 62, 68);
    const float rear = kTruckHitch.z - 0.2f;
    const float front = rear + look.length;
    SolidBox(&root, "Chassis", {0.0f, 1.0f, (front + rear) * 0.5f}, {2.3f, 0.5f, look.length}, frame);
    // The cab is what the points' volumes look for.
    BoxCollider* cab = SolidBox(&root, "Cab", {0.0f, 2.15f, front - 1.1f}, {2.45f, 1.8f, 2.2f}, paint);
    cab->gameObject()->SetTag("Player");
    SolidBox(&root, "Box", {0.0f, 1.9f, (rear + front - 2.4f) * 0.5f}, {2.4f, 1.3f, look.length - 2.6f},
             paint);

    auto* rb = root.AddComponent<Rigidbody>();
    rb->SetMass(look.mass);
    rb->SetCenterOfMass({0.0f, 1.0f, front - look.length * 0.45f});
    rb->SetDrag(0.001f);
    rb->SetAngularDrag(0.05f);

    auto* v = root.AddComponent<VehiclePhysics>();
    const float frontAxle = front - 1.3f, rearAxle = kTruckHitch.z + 1.3f;
    const float y = 0.42f, radius = 0.5f;
    for (float side : {-1.05f, 1.05f}) {
        WheelSettings w{{side, y, frontAxle}, radius, true, false, true, false};
        w.visual = WheelVisual(&root, side < 0 ? "WheelFL" : "WheelFR", radius, 0.4f);
        v->AddWheel(w);
    }
    for (float side : {-1.05f, 1.05f}) {
        WheelSettings w{{side, y, rearAxle}, radius, false, true, true, true};
        w.visual = WheelVisual(&root, side < 0 ? "WheelRL" : "WheelRR", radius, 0.4f);
        v->AddWheel(w);
    }
    v->steering().maxAngle = 35.0f;
    v->brakes().handbrakeTorque = 60000.0f;
    v->SetHitch(kTruckHitch, 1.5f);
    root.AddComponent<PlayerController>();
}

}  // namespace

void RegisterTrucks() {
    for (const TruckLook& look : kTrucks)
        Resources::RegisterTemplate(std::string("App/Prefabs/Vehicles/") + look.key,
                                    [look](GameObject& root) { BuildTruck(root, look); });
}

}  // namespace VehicleTemplates
