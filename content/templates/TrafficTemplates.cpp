/*
 * Turns a table of car proportions into spawn templates for traffic, and registers the paints they
 * can wear. RegisterAll stores a copy of each row in a closure; BuildCar later stacks body, cabin,
 * glass, lights and wheels from the ground up and adds one collider and a kinematic body to the
 * root. Pool lists the same paths RegisterAll registers, so the two must build them alike.
 */
#include "content/templates/TrafficTemplates.h"

#include "content/templates/TemplateParts.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "world/TrafficVehicleController.h"

namespace TrafficTemplates {

namespace {

// A car body: the lower body, the cabin on it (both painted), glass round the cabin, four
// wheels, lights front and back.
struct CarShape {
    const char* name;
    float length, width;
    float bodyHeight;                            // lower body, above the wheels' centres
    float cabinLength, cabinHeight, cabinShift;  // the cabin's centre, from the body's centre
};

// A negative shift moves the cabin back and leaves room for a bonnet: the sedan's cabin runs from
// z = -1.4 to 0.9 on a body reaching from -2.2 to 2.2.
constexpr CarShape kShapes[] = {
    {"sedan", 4.4f, 1.8f, 0.62f, 2.3f, 0.55f, -0.25f},
    {"hatchback", 3.9f, 1.75f, 0.66f, 2.3f, 0.62f, -0.45f},
    {"van", 4.8f, 1.9f, 0.8f, 3.3f, 0.85f, -0.55f},
};

constexpr float kWheelRadius = 0.33f;

void BuildCar(GameObject& root, const CarShape& c) {
    root.SetTag("Traffic");
    const MaterialPtr primer = TemplateParts::Colour(200, 200, 200);  // painted over when enabled
    const MaterialPtr glass = TemplateParts::Colour(38, 52, 70);
    const MaterialPtr front = TemplateParts::Colour(250, 244, 210);
    const MaterialPtr rear = TemplateParts::Colour(190, 30, 30);
    const MaterialPtr trim = TemplateParts::Colour(40, 40, 44);

    // The body's underside is 0.231 above the ground, lower than the wheel centres at 0.33. For
    // the sedan the body then ends at 0.851 and the roof at 1.401.
    const float bodyBottom = kWheelRadius * 0.7f;
    const float bodyTop = bodyBottom + c.bodyHeight;
    GameObject* body = TemplateParts::VisualBox(&root, "Body", {0.0f, (bodyBottom + bodyTop) * 0.5f, 0.0f},
                                                {c.width, c.bodyHeight, c.length}, primer);
    const float cabinWidth = c.width - 0.14f;
    const float cabinY = bodyTop + c.cabinHeight * 0.5f;
    GameObject* cabin = TemplateParts::VisualBox(&root, "Cabin", {0.0f, cabinY, c.cabinShift},
                                                 {cabinWidth, c.cabinHeight, c.cabinLength}, primer);
    // Glass: a band round the cabin, a little proud of it, below its roof.
    const float glassHeight = c.cabinHeight * 0.62f;
    // The glass starts 0.06 above the lower body. On the sedan it is 0.341 high and ends at about
    // 1.252, under the roof at 1.401; a cabin lower than about 0.16 would let it pass the roof.
    const float glassY = bodyTop + glassHeight * 0.5f + 0.06f;
    TemplateParts::VisualBox(&root, "Windscreen", {0.0f, glassY, c.cabinShift + c.cabinLength * 0.5f + 0.01f},
                             {cabinWidth - 0.16f, glassHeight, 0.04f}, glass);
    TemplateParts::VisualBox(&root, "RearWindow", {0.0f, glassY, c.cabinShift - c.cabinLength * 0.5f - 0.01f},
                             {cabinWidth - 0.16f, glassHeight, 0.04f}, glass);
    for (float side : {-1.0f, 1.0f})
        TemplateParts::VisualBox(&root, side < 0 ? "WindowLeft" : "WindowRight",
                                 {side * (cabinWidth * 0.5f + 0.01f), glassY, c.cabinShift},
                                 {0.04f, glassHeight, c.cabinLength - 0.3f}, glass);
    for (float side : {-1.0f, 1.0f}) {
        TemplateParts::VisualBox(&root, "Headlight",
                                 {side * (c.width * 0.5f - 0.3f), bodyTop - 0.15f, c.length * 0.5f},
                                 {0.36f, 0.14f, 0.04f}, front);
        TemplateParts::VisualBox(&root, "TailLight",
                                 {side * (c.width * 0.5f - 0.25f), bodyTop - 0.15f, -c.length * 0.5f},
                                 {0.3f, 0.14f, 0.04f}, rear);
    }
    TemplateParts::VisualBox(&root, "Bumper", {0.0f, bodyBottom + 0.1f, c.length * 0.5f + 0.03f},
                             {c.width - 0.1f, 0.18f, 0.08f}, trim);
    // Axles sit 0.85 in from each end, so the sedan's are at z = 1.35 and -1.35. A length of 1.7
    // would put both pairs in one place.
    const float axle = c.length * 0.5f - 0.85f;
    for (float z : {axle, -axle})
        for (float side : {-1.0f, 1.0f}) {
            GameObject* wheel = TemplateParts::WheelVisual(&root, "Wheel", kWheelRadius, 0.24f);
            // A height equal to the radius rests the tyre on the ground. Its outer face stands
            // 0.02 outside the body's side, since half of the 0.24 width exceeds the 0.1 inset.
            wheel->transform().SetLocalPosition({side * (c.width * 0.5f - 0.1f), kWheelRadius, z});
        }

    auto* box = root.AddComponent<BoxCollider>();
    const float height = bodyTop + c.cabinHeight;
    box->SetSize({c.width, height, c.length});
    box->SetCenter({0.0f, height * 0.5f, 0.0f});
    auto* rb = root.AddComponent<Rigidbody>();
    rb->SetMass(1300.0f);
    // Kinematic: code moves the car, and neither forces nor contacts push it.
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    auto* paint = root.AddComponent<TrafficVehicleController>();
    // Only body and cabin are handed over for repainting; glass, lights, trim and tyres keep their
    // colours.
    paint->_meshes = {body->GetComponent<MeshRenderer>(), cabin->GetComponent<MeshRenderer>()};
}

}  // namespace

void RegisterAll() {
    // Five paints: red, blue, yellow, white, green.
    const int paints[5][3] = {{196, 40, 38}, {36, 92, 178}, {232, 186, 40}, {236, 236, 232}, {46, 140, 76}};
    // Paint numbers in the paths start at 1, the array at 0.
    for (int i = 0; i < 5; ++i)
        Resources::RegisterAsset<Material>(
            TrafficVehicleController::PaintPath(i + 1),
            Material::Create(Material::Rgb(paints[i][0], paints[i][1], paints[i][2])));
    for (const CarShape& shape : kShapes)
        Resources::RegisterTemplate(std::string("App/Prefabs/Traffic/") + shape.name,
                                    [shape](GameObject& root) { BuildCar(root, shape); });
}

std::vector<std::string> Pool() {
    std::vector<std::string> pool;
    for (const CarShape& shape : kShapes) pool.push_back(std::string("App/Prefabs/Traffic/") + shape.name);
    return pool;
}

}  // namespace TrafficTemplates
