#include "content/models/CraneRig.h"

#include <cmath>

#include "content/templates/TemplateParts.h"
#include "location/CraneController.h"
#include "location/HookController.h"
#include "location/RopeLine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SliderJoint.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/runtime/GameObject.h"

namespace CraneRig {

namespace {

using TemplateParts::Colour;
using TemplateParts::VisualBox;

// Newtons: about a tenth of a g on the 200 kg trolley.
constexpr float kTrolleyBrake = 200.0f;

MaterialPtr Yellow() {
    return Colour(236, 178, 28);
}
MaterialPtr Steel() {
    return Colour(62, 64, 70);
}
MaterialPtr Concrete() {
    return Colour(158, 156, 150);
}
MaterialPtr HookRed() {
    return Colour(196, 44, 36);
}
MaterialPtr Black() {
    return Colour(30, 30, 32);
}
MaterialPtr Glass() {
    return Colour(70, 96, 120);
}
MaterialPtr White() {
    return Colour(225, 225, 220);
}

// A square bar from a to b (in the parent's space), `thickness` across.
GameObject* Strut(GameObject* parent, const Vector3& a, const Vector3& b, float thickness,
                  const MaterialPtr& material) {
    const Vector3 d = b - a;
    const float length = glm::length(d);
    GameObject* o = VisualBox(parent, "Strut", (a + b) * 0.5f, {thickness, length, thickness}, material);
    if (length > 1e-5f) o->transform().SetLocalRotation(glm::rotation(math::Up, d / length));
    return o;
}

GameObject* Cylinder(GameObject* parent, const char* name, const Vector3& centre, float radius, float height,
                     const MaterialPtr& material, const Vector3& euler = Vector3(0.0f)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(centre);
    o->transform().SetLocalEulerAngles(euler);
    o->AddComponent<MeshRenderer>(ProceduralMeshes::Cylinder(radius, height, 18), material);
    return o;
}

// Tower: a concrete foot and a square lattice mast up to the slewing ring.
Rigidbody* BuildTower(GameObject* root) {
    GameObject* tower = GameObject::Create("Tower", root);
    const float top = kJibHeight - 0.55f;  // under the turntable
    VisualBox(tower, "Foot", {0.0f, 0.3f, 0.0f}, {4.0f, 0.6f, 4.0f}, Concrete());
    const float half = 0.85f;
    const float bottom = 0.6f;
    for (float x : {-half, half})
        for (float z : {-half, half}) Strut(tower, {x, bottom, z}, {x, top, z}, 0.2f, Yellow());
    // Rings and one diagonal per face and section, alternating, as on a real mast.
    const int sections = 6;
    const float step = (top - bottom) / sections;
    const Vector3 corners[4] = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    for (int s = 0; s <= sections; ++s) {
        const float y = bottom + step * static_cast<float>(s);
        for (int c = 0; c < 4; ++c) {
            const Vector3 a = corners[c] + Vector3(0, y, 0), b = corners[(c + 1) % 4] + Vector3(0, y, 0);
            Strut(tower, a, b, 0.1f, Yellow());
            if (s == sections) continue;
            const Vector3 up(0, step, 0);
            if ((s + c) % 2 == 0)
                Strut(tower, a, b + up, 0.08f, Yellow());
            else
                Strut(tower, b, a + up, 0.08f, Yellow());
        }
    }
    // A ladder up one face, so the mast reads as tall.
    for (float x : {-0.25f, 0.25f})
        Strut(tower, {x, bottom, -half - 0.1f}, {x, top, -half - 0.1f}, 0.04f, Steel());
    BoxCollider* foot = tower->AddComponent<BoxCollider>();
    foot->SetSize({4.0f, 0.6f, 4.0f});
    foot->SetCenter({0.0f, 0.3f, 0.0f});
    GameObject* mast = GameObject::Create("MastCollider", tower);
    BoxCollider* mastBox = mast->AddComponent<BoxCollider>();
    mastBox->SetSize({2.0f * half + 0.2f, top - bottom, 2.0f * half + 0.2f});
    mastBox->SetCenter({0.0f, (top + bottom) * 0.5f, 0.0f});
    auto* body = tower->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetMass(20000.0f);
    return body;
}

// The slewing part: turntable, cab, tower head with its ties, the lattice jib (a triangular truss
// along +z) and the counter-jib with its counterweight along -z.
Rigidbody* BuildJib(GameObject* tower) {
    GameObject* jib = GameObject::Create("Jib", tower);
    jib->transform().SetLocalPosition({0.0f, kJibHeight, 0.0f});
    Cylinder(jib, "Turntable", {0.0f, -0.3f, 0.0f}, 1.15f, 0.5f, Steel());
    // Operator's cab beside the tower head, looking along the jib.
    VisualBox(jib, "Cab", {1.35f, 0.35f, 0.6f}, {1.3f, 1.6f, 1.7f}, White());
    VisualBox(jib, "CabWindow", {1.35f, 0.55f, 1.46f}, {1.1f, 0.8f, 0.04f}, Glass());
    VisualBox(jib, "CabSide", {2.01f, 0.55f, 0.7f}, {0.04f, 0.7f, 1.2f}, Glass());
    // Tower head: an A-frame above the turntable that the jib ties hang from.
    const float apex = 4.6f;
    for (float x : {-0.55f, 0.55f})
        for (float z : {-0.55f, 0.55f}) Strut(jib, {x, 0.0f, z}, {0.0f, apex, 0.0f}, 0.16f, Yellow());
    // Main jib: bottom chords (the trolley's rails) at y = 0, top chord at y = 1.4.
    const float start = 0.6f, end = kMaxReach + 1.6f;
    const float rail = 0.55f, height = 1.4f;
    for (float x : {-rail, rail}) Strut(jib, {x, 0.0f, start}, {x, 0.0f, end}, 0.16f, Yellow());
    Strut(jib, {0.0f, height, start}, {0.0f, height, end - 0.6f}, 0.16f, Yellow());
    const int bays = 12;
    const float bay = (end - 0.6f - start) / bays;
    for (int i = 0; i <= bays; ++i) {
        const float z = start + bay * static_cast<float>(i);
        Strut(jib, {-rail, 0.0f, z}, {rail, 0.0f, z}, 0.08f, Yellow());
        if (i == bays) break;
        for (float x : {-rail, rail}) {
            Strut(jib, {x, 0.0f, z}, {0.0f, height, z + bay * 0.5f}, 0.08f, Yellow());
            Strut(jib, {0.0f, height, z + bay * 0.5f}, {x, 0.0f, z + bay}, 0.08f, Yellow());
        }
    }
    Strut(jib, {-rail, 0.0f, end}, {0.0f, height, end - 0.6f}, 0.1f, Yellow());
    Strut(jib, {rail, 0.0f, end}, {0.0f, height, end - 0.6f}, 0.1f, Yellow());
    // Counter-jib: a platform with railings and the counterweight at its end.
    const float back = -7.5f;
    for (float x : {-rail, rail}) Strut(jib, {x, 0.0f, -0.6f}, {x, 0.0f, back}, 0.18f, Yellow());
    VisualBox(jib, "Walkway", {0.0f, 0.1f, (back - 0.6f) * 0.5f}, {1.1f, 0.05f, -back - 0.6f}, Steel());
    for (float x : {-rail, rail}) Strut(jib, {x, 0.8f, -0.6f}, {x, 0.8f, back + 1.8f}, 0.05f, Yellow());
    for (int i = 0; i < 4; ++i)
        VisualBox(jib, "Counterweight", {0.0f, -0.75f, back + 0.55f + 0.6f * static_cast<float>(i)},
                  {2.2f, 1.8f, 0.55f}, Concrete());
    Cylinder(jib, "Winch", {0.0f, 0.5f, -3.0f}, 0.35f, 1.0f, Steel(), {0.0f, 0.0f, 90.0f});
    // Ties from the apex to the jib's top chord and to the counter-jib's end.
    Strut(jib, {0.0f, apex, 0.0f}, {0.0f, height, kMaxReach * 0.7f}, 0.06f, Steel());
    for (float x : {-rail, rail}) Strut(jib, {0.0f, apex, 0.0f}, {x, 0.0f, back + 0.3f}, 0.06f, Steel());
    // Colliders high above the bay, for the jib's mass distribution; nothing down there meets them.
    GameObject* armBox = GameObject::Create("JibCollider", jib);
    auto* arm = armBox->AddComponent<BoxCollider>();
    arm->SetSize({2.0f * rail, height, end - start});
    arm->SetCenter({0.0f, height * 0.5f, (start + end) * 0.5f});
    GameObject* weightBox = GameObject::Create("CounterweightCollider", jib);
    auto* weight = weightBox->AddComponent<BoxCollider>();
    weight->SetSize({2.2f, 1.8f, 2.4f});
    weight->SetCenter({0.0f, -0.75f, back + 1.4f});

    auto* body = jib->AddComponent<Rigidbody>();
    body->SetMass(8000.0f);
    body->SetUseGravity(false);  // the hinge carries it; gravity would only load the joint
    body->SetAngularDrag(1.2f);
    body->SetCenterOfMass({0.0f, 0.0f, 0.0f});
    return body;
}

Rigidbody* BuildTrolley(GameObject* jib) {
    GameObject* trolley = GameObject::Create("Trolley", jib);
    // Hanging from the jib's rails; the rope leaves it at kRopeTop.
    trolley->transform().SetLocalPosition({0.0f, kRopeTop + 0.2f - kJibHeight, kStartReach});
    VisualBox(trolley, "Frame", {0.0f, 0.0f, 0.0f}, {1.3f, 0.3f, 1.2f}, Yellow());
    VisualBox(trolley, "Sheaves", {0.0f, -0.1f, 0.0f}, {0.5f, 0.3f, 0.8f}, Steel());
    for (float x : {-0.55f, 0.55f})
        for (float z : {-0.4f, 0.4f})
            Cylinder(trolley, "Roller", {x, 0.25f, z}, 0.12f, 0.1f, Black(), {0.0f, 0.0f, 90.0f});
    auto* box = trolley->AddComponent<BoxCollider>();
    box->SetSize({1.3f, 0.4f, 1.2f});
    auto* body = trolley->AddComponent<Rigidbody>();
    body->SetMass(200.0f);
    body->SetUseGravity(false);  // the slider carries it
    body->SetDrag(1.0f);
    auto* rail = trolley->AddComponent<SliderJoint>();
    rail->SetConnectedBody(jib->GetComponent<Rigidbody>());
    rail->SetAxis({0.0f, 0.0f, 1.0f});
    rail->SetUseLimits(true);
    rail->SetLimits({kMinReach - kStartReach, kMaxReach - kStartReach});
    // A brake on the rails: a drive towards standstill with a small force, weaker than the
    // controller's push but stronger than the pull of a slewing jib, so the trolley stays where
    // the player left it.
    rail->SetUseMotor(true);
    rail->SetMotor({0.0f, kTrolleyBrake});

    GameObject* target = GameObject::Create(kCameraTargetName, trolley);
    target->transform().SetLocalPosition({0.0f, kCameraTargetHeight - (kRopeTop + 0.2f), 0.0f});
    return body;
}

struct Hook {
    Rigidbody* block;
    Rigidbody* rotator;
    ConfigurableJoint* rope;
    HookController* trigger;
};

// The hook block: a sheave housing with warning stripes; under it the swivel and the hook, and
// under the hook the trigger volume that finds the cargo.
Hook BuildHook(GameObject* root, Rigidbody* trolley) {
    GameObject* block = GameObject::Create("HookBlock", root);
    block->transform().SetLocalPosition({0.0f, kHookTopHeight - kStartRope, kStartReach});
    VisualBox(block, "Housing", {0.0f, 1.15f, 0.0f}, {0.62f, 0.7f, 0.34f}, Yellow());
    for (int i = 0; i < 3; ++i)
        VisualBox(block, "Stripe", {-0.18f + 0.18f * static_cast<float>(i), 1.15f, 0.0f},
                  {0.07f, 0.72f, 0.36f}, Black());
    Cylinder(block, "Sheave", {0.0f, 1.3f, 0.0f}, 0.22f, 0.4f, Steel(), {0.0f, 0.0f, 90.0f});
    VisualBox(block, "Yoke", {0.0f, 0.75f, 0.0f}, {0.3f, 0.15f, 0.25f}, Steel());
    auto* blockBody = block->AddComponent<Rigidbody>();
    blockBody->SetMass(150.0f);
    blockBody->SetDrag(0.3f);
    blockBody->SetAngularDrag(6.0f);
    blockBody->SetCenterOfMass({0.0f, 0.9f, 0.0f});
    auto* rope = block->AddComponent<ConfigurableJoint>();
    rope->SetConnectedBody(trolley);
    rope->SetAnchor({0.0f, kHookBlockHeight, 0.0f});
    rope->SetAutoConfigureConnectedAnchor(false);
    rope->SetConnectedAnchor({0.0f, -0.2f, 0.0f});
    // The rope acts a little before it is taut, so a falling hook is caught without a jerk.
    rope->SetLinearLimit({kStartRope, 0.0f, 0.25f});

    GameObject* hook = GameObject::Create("Hook", block);
    hook->transform().SetLocalPosition({0.0f, 0.68f, 0.0f});
    Cylinder(hook, "Swivel", {0.0f, -0.03f, 0.0f}, 0.13f, 0.1f, Steel());
    VisualBox(hook, "Shank", {0.0f, -0.33f, 0.0f}, {0.12f, 0.56f, 0.12f}, HookRed());
    VisualBox(hook, "Bowl", {0.14f, -0.63f, 0.0f}, {0.4f, 0.1f, 0.12f}, HookRed());
    VisualBox(hook, "Tip", {0.29f, -0.5f, 0.0f}, {0.1f, 0.2f, 0.12f}, HookRed());
    auto* hookBody = hook->AddComponent<Rigidbody>();
    hookBody->SetMass(60.0f);
    hookBody->SetDrag(0.3f);
    hookBody->SetAngularDrag(0.6f);
    auto* swivel = hook->AddComponent<HingeJoint>();
    swivel->SetConnectedBody(blockBody);
    swivel->SetAxis({0.0f, 1.0f, 0.0f});

    GameObject* volume = GameObject::Create("HookTrigger", hook);
    // From the hook's tip (y = -0.68 here) down to kTriggerDepth below it, and a little above.
    const float tip = -0.68f;
    volume->transform().SetLocalPosition({0.0f, tip - kTriggerDepth * 0.5f + 0.1f, 0.0f});
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize({1.0f, kTriggerDepth + 0.2f, 1.0f});
    box->SetIsTrigger(true);
    auto* controller = volume->AddComponent<HookController>();
    return {blockBody, hookBody, rope, controller};
}

}  // namespace

GameObject* Build(GameObject* parent, const std::string& name) {
    GameObject* root = GameObject::Create(name, parent);
    Rigidbody* tower = BuildTower(root);
    Rigidbody* jib = BuildJib(tower->gameObject());
    auto* slew = jib->gameObject()->AddComponent<HingeJoint>();
    slew->SetConnectedBody(tower);
    slew->SetAxis({0.0f, 1.0f, 0.0f});
    Rigidbody* trolley = BuildTrolley(jib->gameObject());
    const Hook hook = BuildHook(root, trolley);

    GameObject* ropeObject = GameObject::Create("Rope", root);
    ropeObject->AddComponent<MeshRenderer>(ProceduralMeshes::Cylinder(0.5f, 1.0f, 8), Black());
    auto* line = ropeObject->AddComponent<RopeLine>();
    line->_from = trolley->transform();
    line->_fromPoint = {0.0f, -0.2f, 0.0f};
    line->_to = hook.block->transform();
    line->_toPoint = {0.0f, kHookBlockHeight, 0.0f};
    line->_thickness = 0.06f;

    auto* crane = root->AddComponent<CraneController>();
    crane->_rotator = jib;
    crane->_truck = trolley;
    crane->_hook = hook.block;
    crane->_hookRotator = hook.rotator;
    crane->_joint = hook.rope;
    crane->_hookController = hook.trigger;
    crane->_hookDistance = kStartRope;
    return root;
}

}  // namespace CraneRig
