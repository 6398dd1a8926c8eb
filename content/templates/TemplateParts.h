#pragma once
#include <string>

#include "platform/render/Material.h"
#include "platform/runtime/Math.h"

class BoxCollider;
class GameObject;

// Small builders shared by the templates and the World scene: flat-coloured shapes.
namespace TemplateParts {

// A material per colour, shared by every renderer that asks for it.
MaterialPtr Colour(int r, int g, int b);
// A child object with a box mesh of `size` centred at `localCentre`.
GameObject* VisualBox(GameObject* parent, const std::string& name, const Vector3& localCentre,
                      const Vector3& size, const MaterialPtr& material);
// A box collider with the same mesh on a child object (the collider belongs to the nearest body).
BoxCollider* SolidBox(GameObject* parent, const std::string& name, const Vector3& localCentre,
                      const Vector3& size, const MaterialPtr& material, float friction = 0.8f);
// A wheel visual for VehiclePhysics to pose: a cylinder turned so its axle runs along x.
GameObject* WheelVisual(GameObject* parent, const std::string& name, float radius, float width);

}  // namespace TemplateParts
