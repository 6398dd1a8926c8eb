/*
 * Builds the simple coloured shapes that templates assemble into objects, creating each distinct
 * material or mesh once and reusing it. SolidBox adds a collider to what VisualBox makes, and
 * WheelVisual takes its tyre colour from Colour. The caches are function statics that never drop
 * an entry, so they grow with the number of distinct colours and sizes.
 */
#include "content/templates/TemplateParts.h"

#include <map>
#include <tuple>

#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/runtime/GameObject.h"

namespace TemplateParts {

MaterialPtr Colour(int r, int g, int b) {
    static std::map<std::tuple<int, int, int>, MaterialPtr> cache;
    // A missing key inserts a null pointer, and the reference lets the next line fill that same
    // entry.
    MaterialPtr& m = cache[{r, g, b}];
    if (!m) m = Material::Create(Material::Rgb(r, g, b));
    return m;
}

GameObject* VisualBox(GameObject* parent, const std::string& name, const Vector3& localCentre,
                      const Vector3& size, const MaterialPtr& material) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(localCentre);
    // One mesh per size: cargo units and beds repeat the same few boxes many times.
    static std::map<std::tuple<float, float, float>, MeshPtr> meshes;
    MeshPtr& mesh = meshes[{size.x, size.y, size.z}];
    if (!mesh) mesh = ProceduralMeshes::Box(size);
    o->AddComponent<MeshRenderer>(mesh, material);
    return o;
}

BoxCollider* SolidBox(GameObject* parent, const std::string& name, const Vector3& localCentre,
                      const Vector3& size, const MaterialPtr& material, float friction) {
    GameObject* o = VisualBox(parent, name, localCentre, size, material);
    // No centre is set: the child already sits at localCentre, and an offset here would be added
    // to it.
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetFriction(friction);
    return box;
}

GameObject* WheelVisual(GameObject* parent, const std::string& name, float radius, float width) {
    static const MaterialPtr tyre = Colour(30, 30, 34);
    GameObject* wheel = GameObject::Create(name, parent);
    // The turn sits on an inner object, so posing the outer wheel does not overwrite it.
    GameObject* mesh = GameObject::Create("Tyre", wheel);
    mesh->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    static std::map<std::pair<float, float>, MeshPtr> meshes;
    MeshPtr& cylinder = meshes[{radius, width}];
    if (!cylinder) cylinder = ProceduralMeshes::Cylinder(radius, width, 12);
    mesh->AddComponent<MeshRenderer>(cylinder, tyre);
    return wheel;
}

}  // namespace TemplateParts
