/*
 * Registers one spawn template per resource type, so cargo units can be created by path.
 * RegisterCargo looks up the shape of each type and stores it in a closure; when that template is
 * built, BuildCargo puts the tag, collider and body on the root and hangs the visible mesh on a
 * child.
 */
#include <string>

#include "content/templates/CargoShapes.h"
#include "content/templates/TemplateParts.h"
#include "content/templates/Templates.h"
#include "core/GameTypes.h"
#include "location/CargoObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"

namespace VehicleTemplates {

namespace {

void BuildCargo(GameObject& root, const CargoShape& shape) {
    using namespace TemplateParts;
    // Tag, collider and body on the one object the crane, the beds and the zones look at.
    root.SetTag(CargoObject::kTag);
    auto* box = root.AddComponent<BoxCollider>();
    box->SetSize(shape.size);
    box->SetCenter(shape.centre);
    box->SetFriction(0.8f);
    auto* rb = root.AddComponent<Rigidbody>();
    rb->SetMass(shape.mass);
    rb->SetAngularDrag(0.05f);
    const MaterialPtr colour = Colour(int(shape.colour.x), int(shape.colour.y), int(shape.colour.z));
    if (shape.type == ResourceType::Logs) {
        // Built once from the first log's shape and shared by later ones, which works because
        // CargoShapeOf gives a single size for Logs. Half of 0.5 gives radius 0.25, with length 4.
        static const MeshPtr log = ProceduralMeshes::Cylinder(shape.size.x * 0.5f, shape.size.z, 10);
        GameObject* mesh = GameObject::Create("Mesh", &root);
        mesh->transform().SetLocalPosition(shape.centre);
        // The cylinder stands along y; this quarter turn lays it along z, matching the collider's
        // long side.
        mesh->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        mesh->AddComponent<MeshRenderer>(log, colour);
    } else {
        VisualBox(&root, "Mesh", shape.centre, shape.size, colour);
    }
}

}  // namespace

void RegisterCargo() {
    for (const auto& m : EnumMembers<ResourceType>::list) {
        const CargoShape shape = CargoShapeOf(m.value);
        Resources::RegisterTemplate(CargoObject::TemplatePath(m.name),
                                    [shape](GameObject& root) { BuildCargo(root, shape); });
    }
}

}  // namespace VehicleTemplates
