#include <cmath>
#include <string>
#include <vector>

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

Vector3 BodyColour(const std::string& key) {
    if (key.find("_timber_") != std::string::npos) return {120, 84, 52};
    if (key.find("_boards_") != std::string::npos) return {88, 110, 140};
    return {150, 126, 64};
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
                          const Vector3& colour) {
    using namespace TemplateParts;
    GameObject* body = GameObject::Create(name, parent);
    body->SetTag("Vehicle");
    const MaterialPtr paint = Colour(int(colour.x), int(colour.y), int(colour.z));
    const MaterialPtr frame = Colour(60, 62, 68);
    SolidBox(body, "Bed", {0.0f, kBedTop - 0.15f, 0.0f}, {2.5f, 0.3f, shape.bed}, paint);
    SolidBox(body, "Frame", {0.0f, kBedTop - 0.45f, 0.0f}, {1.0f, 0.3f, shape.bed - 0.4f}, frame);
    // Stakes, headboard and tailboard keep the load on through turns and braking.
    const float wallY = kBedTop + 0.625f;
    for (float side : {-1.2f, 1.2f})
        SolidBox(body, side < 0 ? "StakesLeft" : "StakesRight", {side, wallY, 0.0f}, {0.1f, 1.25f, shape.bed},
                 paint, 0.4f);
    SolidBox(body, "Headboard", {0.0f, wallY, shape.bed * 0.5f - 0.05f}, {2.5f, 1.25f, 0.1f}, paint, 0.4f);
    SolidBox(body, "Tailboard", {0.0f, wallY, -shape.bed * 0.5f + 0.05f}, {2.5f, 1.25f, 0.1f}, paint, 0.4f);
    VisualBox(body, "Drawbar", {0.0f, 1.1f, shape.bed * 0.5f + 0.7f}, {0.2f, 0.15f, 1.4f}, frame);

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
            w.visual = WheelVisual(body, "Wheel" + std::to_string(n++), radius, 0.35f);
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
        VehiclePhysics* body = BuildBody(&root, "Trailer" + std::to_string(i), shape, BodyColour(key));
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
