#include <cmath>
#include <string>
#include <vector>

#include "content/models/VehicleModels.h"
#include "content/templates/CargoShapes.h"
#include "content/templates/TemplateParts.h"
#include "content/templates/Templates.h"
#include "content/world/WorldLayout.h"
#include "economy/VehicleGameData.h"
#include "location/CargoController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "world/TrailerController.h"

namespace VehicleTemplates {

namespace {

struct BodySpec {
    float bed;   // bed length, metres
    float mass;  // empty body, kg
    std::vector<float> axles;
    // The drawbar eye ahead of the bed, and the tail hitch for the next body.
    float coupling() const { return bed * 0.5f + 1.4f; }
    float tail() const { return -bed * 0.5f - 0.3f; }
};

// Axles a little behind the middle: the loaded bed leans lightly on the hitch ahead of it.
BodySpec SpecOf(BodyKind kind) {
    switch (kind) {
        case BodyKind::Hitch:
            return {5.6f, 1800.0f, {-0.3f, -1.5f}};
        case BodyKind::Short:
            return {8.6f, 2400.0f, {-0.6f, -1.8f}};
        case BodyKind::Long:
        default:
            return {12.8f, 3400.0f, {-1.0f, -2.2f, -3.4f}};
    }
}

// A collider without a mesh: the body's look is the garage model it wears.
void Solid(GameObject* parent, const std::string& name, const Vector3& localCentre, const Vector3& size,
           float friction = 0.8f) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(localCentre);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetFriction(friction);
}

// The model's tyre nearest to the physics wheel at `at` (body frame), or null.
GameObject* NearestTyre(GameObject& body, GameObject* model, const Vector3& at) {
    GameObject* best = nullptr;
    float bestDistance = 0.5f;  // a wheel further off than this is not this wheel's
    for (auto& child : model->children()) {
        if (child->name() != "Wheel") continue;
        const Vector3 p = body.transform().InverseTransformPoint(child->transform().position());
        const float d = glm::length(Vector2(p.x - at.x, p.z - at.z));
        if (d < bestDistance) bestDistance = d, best = child.get();
    }
    return best;
}

void AddSlot(GameObject* bed, CargoPreset& preset, const Vector3& local) {
    GameObject* slot = GameObject::Create(
        EnumName(preset.resourceType) + "Slot" + std::to_string(preset.transforms.size()), bed);
    slot->transform().SetLocalPosition(local);
    preset.transforms.push_back(&slot->transform());
}

int Rows(float inner, float pitch) {
    return std::max(1, static_cast<int>(std::floor(inner / pitch + 1e-4f)));
}

// Slot layouts per type, in filling order (bottom layer first, front to back, left to right).
// On the short drawbar bed the Logs and Planks slots are the poses the tutorial stores.
std::vector<CargoPreset> Presets(GameObject* bed, const BodySpec& shape) {
    const float inner = shape.bed - 0.2f;
    std::vector<CargoPreset> presets;
    auto centred = [](int k, int n, float pitch) {
        return (static_cast<float>(n - 1) * 0.5f - static_cast<float>(k)) * pitch;
    };

    CargoPreset logs{ResourceType::Logs, {}};
    {
        const float pitch = 4.15f;
        const int n = Rows(inner, pitch);
        for (float y : {kBedTop + 0.25f, kBedTop + 0.755f})
            for (int k = 0; k < n; ++k)
                for (float x : {-0.78f, -0.26f, 0.26f, 0.78f})
                    AddSlot(bed, logs, {x, y, centred(k, n, pitch) - 0.1f});
    }
    CargoPreset planks{ResourceType::Planks, {}};
    {
        const CargoShape s = CargoShapeOf(ResourceType::Planks);
        const float pivot = kBedTop + s.size.y * 0.5f - s.centre.y + 0.01f;  // 2.475 on every bed
        const int n = Rows(inner, 2.6f);
        for (int k = 0; k < n; ++k)
            for (float x : {-0.52f, 0.52f}) AddSlot(bed, planks, {x, pivot, centred(k, n, 2.6f)});
    }
    for (ResourceType bulk : {ResourceType::Coal, ResourceType::Ore}) {
        CargoPreset p{bulk, {}};
        const int n = Rows(inner, 1.1f);
        for (int k = 0; k < n; ++k)
            for (float x : {-0.55f, 0.55f}) AddSlot(bed, p, {x, kBedTop + 0.455f, centred(k, n, 1.1f)});
        presets.push_back(p);
    }
    CargoPreset iron{ResourceType::Iron, {}};
    {
        const int n = Rows(inner, 2.1f);
        for (float y : {kBedTop + 0.205f, kBedTop + 0.61f})
            for (int k = 0; k < n; ++k)
                for (float x : {-0.55f, 0.55f}) AddSlot(bed, iron, {x, y, centred(k, n, 2.1f)});
    }
    presets.push_back(iron);
    presets.push_back(logs);
    presets.push_back(planks);
    return presets;
}

VehiclePhysics* BuildBody(GameObject* parent, const std::string& name, const BodySpec& shape,
                          const std::string& key, size_t index) {
    GameObject* body = GameObject::Create(name, parent);
    body->SetTag("Vehicle");
    // The garage's model of this unit, its coupling point on the body's.
    GameObject* model = VehicleModels::BuildTrailerUnit(key, index, body, "Model");
    model->transform().SetLocalPosition({0.0f, 0.0f, shape.coupling()});
    Solid(body, "Bed", {0.0f, kBedTop - 0.15f, 0.0f}, {2.5f, 0.3f, shape.bed});
    Solid(body, "Frame", {0.0f, kBedTop - 0.45f, 0.0f}, {1.0f, 0.3f, shape.bed - 0.4f});
    // Stakes, headboard and tailboard keep the load on through turns and braking, whatever the
    // body shows (a flatbed's walls are felt, not seen).
    const float wallY = kBedTop + 0.625f;
    for (float side : {-1.2f, 1.2f})
        Solid(body, side < 0 ? "StakesLeft" : "StakesRight", {side, wallY, 0.0f}, {0.1f, 1.25f, shape.bed}, 0.4f);
    Solid(body, "Headboard", {0.0f, wallY, shape.bed * 0.5f - 0.05f}, {2.5f, 1.25f, 0.1f}, 0.4f);
    Solid(body, "Tailboard", {0.0f, wallY, -shape.bed * 0.5f + 0.05f}, {2.5f, 1.25f, 0.1f}, 0.4f);

    // The cargo bed: its origin is the body's, so saved poses are relative to the body.
    GameObject* bedObject = GameObject::Create("CargoBed", body);
    auto* volume = bedObject->AddComponent<BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetCenter({0.0f, 2.675f, 0.0f});
    volume->SetSize({2.3f, 2.65f, shape.bed - 0.2f});
    auto* cargo = bedObject->AddComponent<CargoController>();
    cargo->_cargoPresets = Presets(bedObject, shape);

    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetMass(shape.mass);
    rb->SetCenterOfMass({0.0f, 1.0f, 0.0f});
    rb->SetDrag(0.001f);
    rb->SetAngularDrag(0.05f);

    auto* v = body->AddComponent<VehiclePhysics>();
    v->suspension().stiffness = 27.0f;
    v->suspension().damping = 2.5f;
    const float radius = 0.45f;
    int n = 0;
    for (float z : shape.axles)
        for (float side : {-1.05f, 1.05f}) {
            WheelSettings w{{side, 0.4f, z}, radius, false, false, true, true};
            // The vehicle poses this pivot; the model's tyre keeps its own turn (axle along x)
            // inside it. A unit whose model has no tyre here keeps a plain one.
            GameObject* pivot = GameObject::Create("Wheel" + std::to_string(n++), body);
            if (GameObject* tyre = NearestTyre(*body, model, w.position)) {
                pivot->transform().SetLocalPosition(
                    body->transform().InverseTransformPoint(tyre->transform().position()));
                const Quaternion turn = tyre->transform().localRotation();
                tyre->SetParent(pivot, false);
                tyre->transform().SetLocalPosition(Vector3(0.0f));
                tyre->transform().SetLocalRotation(turn);
            } else {
                TemplateParts::WheelVisual(pivot, "Tyre", radius, 0.35f);
            }
            w.visual = pivot;
            v->AddWheel(w);
        }
    v->brakes().maxTorque = 4000.0f * static_cast<float>(shape.axles.size());
    v->brakes().handbrakeTorque = 8000.0f * static_cast<float>(shape.axles.size());
    v->SetCoupling({0.0f, kTruckHitch.y, shape.coupling()});
    v->SetHitch({0.0f, kTruckHitch.y, shape.tail()}, 1.5f);
    return v;
}

void BuildSet(GameObject& root, const std::string& key) {
    root.SetTag("Vehicle");
    auto* set = root.AddComponent<TrailerController>();
    // The set spawns kTrailerSpawnBehind behind the truck: in its own frame the truck's hitch is
    // that far ahead of where it is on the truck. Each next coupling sits on the tail hitch ahead.
    float hitchZ = kTruckHitch.z + WorldLayout::kTrailerSpawnBehind;
    const std::vector<BodyKind> kinds = BodiesOf(key);
    for (size_t i = 0; i < kinds.size(); ++i) {
        const BodySpec shape = SpecOf(kinds[i]);
        VehiclePhysics* body = BuildBody(&root, "Trailer" + std::to_string(i), shape, key, i);
        const float z = hitchZ - shape.coupling();
        body->transform()->SetLocalPosition({0.0f, 0.0f, z});
        set->_trailers.push_back(body);
        hitchZ = z + shape.tail();
    }
}

}  // namespace

std::vector<BodyKind> BodiesOf(const std::string& trailerKey) {
    auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        return trailerKey.size() >= s.size() &&
               trailerKey.compare(trailerKey.size() - s.size(), s.size(), s) == 0;
    };
    if (endsWith("_hitch_single")) return {BodyKind::Hitch};
    if (endsWith("_hitch_double")) return {BodyKind::Hitch, BodyKind::Hitch};
    if (endsWith("_short_single")) return {BodyKind::Short};
    if (endsWith("_short_double")) return {BodyKind::Short, BodyKind::Short};
    if (endsWith("_long_single")) return {BodyKind::Long};
    if (endsWith("_long_short")) return {BodyKind::Long, BodyKind::Short};
    if (endsWith("_short_triple")) return {BodyKind::Short, BodyKind::Short, BodyKind::Short};
    return {};
}

void RegisterTrailers() {
    for (const auto& m : EnumMembers<TrailerFormat>::list)
        for (const std::string& key : VehicleGameData::TrailerKeysOf(m.value))
            Resources::RegisterTemplate("App/Prefabs/Trailers/" + key,
                                        [key](GameObject& root) { BuildSet(root, key); });
}

}  // namespace VehicleTemplates
