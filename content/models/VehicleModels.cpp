#include "content/models/VehicleModels.h"

#include <map>
#include <tuple>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/runtime/GameObject.h"

namespace {

// The look of a truck: colours, and its size (bigger trucks for bigger formats).
struct TruckLook {
    Vector4 cab;
    Vector4 chassis;
    float length;     // along z
    float width;      // along x
    float cabHeight;  // top of the cab above the ground
    int rearAxles;
};

TruckLook LookOf(const std::string& key) {
    static const std::map<std::string, TruckLook> looks = {
        {"mimas", {Material::Rgb(235, 130, 40), Material::Rgb(45, 45, 50), 5.6f, 2.2f, 2.9f, 1}},
        {"tethys", {Material::Rgb(40, 110, 200), Material::Rgb(40, 42, 48), 6.4f, 2.4f, 3.2f, 1}},
        {"rhea", {Material::Rgb(46, 160, 90), Material::Rgb(38, 40, 44), 6.8f, 2.5f, 3.5f, 2}},
        {"titan", {Material::Rgb(200, 45, 45), Material::Rgb(35, 35, 40), 7.4f, 2.6f, 3.8f, 2}},
    };
    auto it = looks.find(key);
    return it != looks.end()
               ? it->second
               : TruckLook{Material::Rgb(150, 150, 155), Material::Rgb(45, 45, 50), 6.0f, 2.4f, 3.2f, 1};
}

const Vector4 kTyre = Material::Rgb(28, 28, 30);
const Vector4 kRim = Material::Rgb(170, 170, 175);
const Vector4 kGlass = Material::Rgb(60, 85, 110);
const Vector4 kTimber = Material::Rgb(140, 95, 55);
const Vector4 kBoards = Material::Rgb(190, 150, 95);
const Vector4 kDump = Material::Rgb(210, 170, 40);
const Vector4 kSteel = Material::Rgb(85, 90, 98);
const Vector4 kGrille = Material::Rgb(50, 52, 58);
const Vector4 kMirror = Material::Rgb(30, 32, 36);
const Vector4 kHeadLamp = Material::Rgb(250, 248, 230);
const Vector3 kHeadGlow{0.7f, 0.7f, 0.6f};
const Vector4 kIndicator = Material::Rgb(255, 170, 40);
const Vector3 kIndicatorGlow{0.6f, 0.35f, 0.05f};
const Vector4 kTailLamp = Material::Rgb(220, 30, 30);
const Vector3 kTailGlow{0.6f, 0.05f, 0.05f};

// Meshes and materials are shared between every model that uses the same size or colour.
MeshPtr BoxMesh(const Vector3& size) {
    static std::map<std::tuple<float, float, float>, MeshPtr> cache;
    auto& mesh = cache[{size.x, size.y, size.z}];
    if (!mesh) mesh = ProceduralMeshes::Box(size);
    return mesh;
}

MeshPtr WheelMesh(float radius, float width) {
    static std::map<std::pair<float, float>, MeshPtr> cache;
    auto& mesh = cache[{radius, width}];
    if (!mesh) mesh = ProceduralMeshes::Cylinder(radius, width, 20);
    return mesh;
}

MaterialPtr Paint(const Vector4& colour) {
    static std::map<std::tuple<float, float, float, float>, MaterialPtr> cache;
    auto& material = cache[{colour.r, colour.g, colour.b, colour.a}];
    if (!material) material = Material::Create(colour);
    return material;
}

GameObject* Box(GameObject* parent, const char* name, const Vector3& centre, const Vector3& size,
                const Vector4& colour) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(centre);
    o->AddComponent<MeshRenderer>(BoxMesh(size), Paint(colour));
    return o;
}

// A lamp: a small box that glows in its own colour, day or night.
GameObject* Lamp(GameObject* parent, const char* name, const Vector3& centre, const Vector3& size, const Vector4& colour,
                 const Vector3& glow) {
    static std::map<std::tuple<float, float, float>, MaterialPtr> cache;
    auto& material = cache[{colour.r, colour.g, colour.b}];
    if (!material) material = Material::Create(colour, glow);
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(centre);
    auto* r = o->AddComponent<MeshRenderer>(BoxMesh(size), material);
    r->SetCastShadows(false);
    return o;
}

// A wheel with its axle along x, standing on the ground at (x, z).
void Wheel(GameObject* parent, float x, float z, float radius, float width) {
    GameObject* tyre = GameObject::Create("Wheel", parent);
    tyre->transform().SetLocalPosition(Vector3(x, radius, z));
    tyre->transform().SetLocalEulerAngles(Vector3(0, 0, 90));
    tyre->AddComponent<MeshRenderer>(WheelMesh(radius, width), Paint(kTyre));
    GameObject* rim = GameObject::Create("Rim", tyre);
    rim->AddComponent<MeshRenderer>(WheelMesh(radius * 0.55f, width + 0.04f), Paint(kRim));
}

void Axle(GameObject* parent, float z, float halfTrack, float radius) {
    Wheel(parent, -halfTrack, z, radius, 0.36f);
    Wheel(parent, halfTrack, z, radius, 0.36f);
}

struct TrailerKey {
    std::string body;    // timber, boards, dump
    std::string format;  // hitch_single, short_double, ...
};

TrailerKey Parse(const std::string& key) {
    const std::string prefix = "trailer_";
    if (key.rfind(prefix, 0) != 0) return {};
    const std::string rest = key.substr(prefix.size());
    const size_t cut = rest.find('_');
    if (cut == std::string::npos) return {rest, ""};
    return {rest.substr(0, cut), rest.substr(cut + 1)};
}

// One trailer unit of a set. The sizes are those of the driven bodies (content/templates/
// TrailerTemplates.cpp): the World's trailers wear these models over their colliders, so a bed,
// an axle or a wheel moved here must move there too (VehicleModelsTest checks they agree).
struct UnitShape {
    float bed;                 // bed length
    std::vector<float> axles;  // axle z, from the middle of the bed
};

const UnitShape kHitchUnit{5.6f, {-0.3f, -1.5f}};
const UnitShape kShortUnit{8.6f, {-0.6f, -1.8f}};
const UnitShape kLongUnit{12.8f, {-1.0f, -2.2f, -3.4f}};

// The units of a trailer set, front first.
std::vector<UnitShape> UnitsOf(const std::string& format) {
    if (format == "hitch_single") return {kHitchUnit};
    if (format == "hitch_double") return {kHitchUnit, kHitchUnit};
    if (format == "short_single") return {kShortUnit};
    if (format == "short_double") return {kShortUnit, kShortUnit};
    if (format == "short_triple") return {kShortUnit, kShortUnit, kShortUnit};
    if (format == "long_single") return {kLongUnit};
    if (format == "long_short") return {kLongUnit, kShortUnit};
    return {};
}

constexpr float kDrawbar = 1.4f;       // from a unit's coupling point to the front of its bed
constexpr float kGap = 0.3f;           // from the back of a bed to the coupling point of the next unit
constexpr float kBedTop = 1.415f;      // top of the deck above the ground
constexpr float kCouplingY = 1.1f;     // height of every hitch and drawbar eye
constexpr float kTrailerWidth = 2.5f;  // deck width
constexpr float kWallHeight = 1.25f;   // stakes and tipper walls above the deck
constexpr float kTrailerWheel = 0.45f;
constexpr float kTrailerTrack = 1.05f;  // wheel centres either side of the middle

// One trailer unit whose coupling point is at z = front; returns the z of its rear end.
float Unit(GameObject* parent, const std::string& body, float front, const UnitShape& unit) {
    const float length = unit.bed;
    const float width = kTrailerWidth;
    const float start = front - kDrawbar;
    const float centre = start - length / 2.0f;
    Box(parent, "Drawbar", {0, kCouplingY, front - kDrawbar / 2.0f}, {0.2f, 0.15f, kDrawbar}, kSteel);
    Box(parent, "Deck", {0, kBedTop - 0.15f, centre}, {width, 0.3f, length}, kSteel);
    Box(parent, "Rails", {0, kBedTop - 0.45f, centre}, {1.0f, 0.3f, length - 0.4f}, kSteel);
    for (float z : unit.axles) Axle(parent, centre + z, kTrailerTrack, kTrailerWheel);
    // The rear light bar under the deck's back edge: tail lamps and amber side markers.
    Box(parent, "LightBar", {0, kBedTop - 0.42f, start - length + 0.05f}, {width - 0.2f, 0.18f, 0.1f}, kSteel);
    for (float side : {-1.0f, 1.0f}) {
        Lamp(parent, "TailLamp", {side * (width / 2.0f - 0.35f), kBedTop - 0.42f, start - length - 0.01f},
             {0.32f, 0.14f, 0.04f}, kTailLamp, kTailGlow);
        Lamp(parent, "SideMarker", {side * (width / 2.0f + 0.01f), kBedTop - 0.2f, centre}, {0.04f, 0.1f, 0.2f},
             kIndicator, kIndicatorGlow);
    }
    const float wallY = kBedTop + kWallHeight / 2.0f;
    if (body == "timber") {
        // Stakes at the corners and along the sides, a headboard behind the drawbar.
        const int pairs = length > 10.0f ? 5 : length > 6.0f ? 4 : 3;
        for (int i = 0; i < pairs; ++i) {
            const float z =
                start - 0.1f - (length - 0.2f) * static_cast<float>(i) / static_cast<float>(pairs - 1);
            for (float side : {-1.0f, 1.0f})
                Box(parent, "Stake", {side * (width / 2.0f - 0.07f), wallY, z}, {0.14f, kWallHeight, 0.14f},
                    kTimber);
        }
        Box(parent, "Headboard", {0, wallY, start - 0.05f}, {width, kWallHeight, 0.1f}, kSteel);
    } else if (body == "boards") {
        // A flatbed: a low headboard and rub rails along the deck edges.
        Box(parent, "Headboard", {0, kBedTop + 0.3f, start - 0.05f}, {width, 0.6f, 0.1f}, kBoards);
        for (float side : {-1.0f, 1.0f})
            Box(parent, "RubRail", {side * (width / 2.0f - 0.03f), kBedTop + 0.05f, centre},
                {0.06f, 0.1f, length}, kBoards);
    } else if (body == "dump") {
        // An open tipper body: the load shows over its walls.
        for (float side : {-1.0f, 1.0f})
            Box(parent, "TubSide", {side * (width / 2.0f - 0.05f), wallY, centre}, {0.1f, kWallHeight, length},
                kDump);
        Box(parent, "TubFront", {0, wallY, start - 0.05f}, {width, kWallHeight, 0.1f}, kDump);
        Box(parent, "TubBack", {0, wallY, start - length + 0.05f}, {width, kWallHeight, 0.1f}, kDump);
    }
    return start - length;
}

}  // namespace

GameObject* VehicleModels::BuildTruck(const std::string& key, GameObject* parent, const std::string& name) {
    const TruckLook look = LookOf(key);
    GameObject* root = GameObject::Create(name, parent);
    const float half = look.length / 2.0f;
    const float radius = 0.55f;
    const float cabLength = 2.2f;
    // Chassis, cab with windscreen, bumper, and a coupling plate at the hitch.
    Box(root, "Chassis", {0, 0.95f, 0}, {look.width - 0.3f, 0.45f, look.length}, look.chassis);
    const float cabZ = half - cabLength / 2.0f;
    Box(root, "Cab", {0, (1.2f + look.cabHeight) / 2.0f, cabZ},
        {look.width, look.cabHeight - 1.2f, cabLength}, look.cab);
    Box(root, "Windscreen", {0, look.cabHeight - 0.55f, half + 0.01f}, {look.width - 0.3f, 0.8f, 0.04f},
        kGlass);
    for (float side : {-1.0f, 1.0f})
        Box(root, "Window", {side * (look.width / 2.0f + 0.01f), look.cabHeight - 0.55f, cabZ + 0.3f},
            {0.04f, 0.7f, 1.0f}, kGlass);
    Box(root, "Bumper", {0, 0.7f, half + 0.05f}, {look.width, 0.3f, 0.2f}, look.chassis);
    // The grille, head lamps either side of it and the indicators at the cab's corners.
    Box(root, "Grille", {0, 1.35f, half + 0.01f}, {look.width * 0.5f, 0.6f, 0.04f}, kGrille);
    for (float side : {-1.0f, 1.0f}) {
        Lamp(root, "HeadLamp", {side * (look.width / 2.0f - 0.35f), 1.0f, half + 0.16f}, {0.42f, 0.22f, 0.04f},
             kHeadLamp, kHeadGlow);
        Lamp(root, "Indicator", {side * (look.width / 2.0f - 0.08f), 1.0f, half + 0.1f}, {0.12f, 0.18f, 0.04f},
             kIndicator, kIndicatorGlow);
        // Tail lamps on the chassis' rear corners.
        Lamp(root, "TailLamp", {side * (look.width / 2.0f - 0.35f), 0.95f, -half - 0.01f}, {0.3f, 0.18f, 0.04f},
             kTailLamp, kTailGlow);
        // A mirror on an arm from each front corner of the cab, ahead of the door.
        const float x = side * (look.width / 2.0f + 0.16f);
        Box(root, "MirrorArm", {side * (look.width / 2.0f + 0.08f), look.cabHeight - 0.75f, half - 0.25f},
            {0.18f, 0.05f, 0.05f}, kSteel);
        Box(root, "Mirror", {x, look.cabHeight - 0.9f, half - 0.25f}, {0.08f, 0.45f, 0.2f}, kMirror);
    }
    // Marker lamps along the cab roof's front edge.
    for (float x : {-0.5f, 0.0f, 0.5f})
        Lamp(root, "RoofLamp", {x * (look.width - 0.5f), look.cabHeight + 0.04f, half - 0.1f}, {0.16f, 0.08f, 0.08f},
             kIndicator, kIndicatorGlow);
    // The exhaust stack behind the cab, with its cap.
    Box(root, "Stack", {look.width / 2.0f - 0.25f, look.cabHeight + 0.3f, cabZ - cabLength / 2.0f - 0.15f},
        {0.16f, 1.0f, 0.16f}, kSteel);
    Box(root, "StackCap", {look.width / 2.0f - 0.25f, look.cabHeight + 0.83f, cabZ - cabLength / 2.0f - 0.15f},
        {0.2f, 0.06f, 0.2f}, kTyre);
    // The load bed behind the cab, ending flush with the chassis so a coupled trailer clears it.
    const float bedLength = look.length - cabLength - 0.1f;
    Box(root, "Frame", {0, 1.35f, -half + bedLength / 2.0f}, {look.width - 0.2f, 0.3f, bedLength}, look.cab);
    Box(root, "Hitch", {0, kCouplingY, TruckHitchZ(key) + 0.15f}, {0.3f, 0.25f, 0.3f}, kSteel);
    const float halfTrack = look.width / 2.0f - 0.15f;
    Axle(root, half - 1.1f, halfTrack, radius);
    for (int i = 0; i < look.rearAxles; ++i)
        Axle(root, -half + 1.0f + 1.25f * static_cast<float>(i), halfTrack, radius);
    return root;
}

GameObject* VehicleModels::BuildTrailer(const std::string& key, GameObject* parent, const std::string& name) {
    GameObject* root = GameObject::Create(name, parent);
    const TrailerKey parsed = Parse(key);
    float front = 0.0f;
    for (const UnitShape& unit : UnitsOf(parsed.format)) front = Unit(root, parsed.body, front, unit) - kGap;
    return root;
}

GameObject* VehicleModels::BuildTrailerUnit(const std::string& key, size_t index, GameObject* parent,
                                            const std::string& name) {
    GameObject* root = GameObject::Create(name, parent);
    const TrailerKey parsed = Parse(key);
    const std::vector<UnitShape> units = UnitsOf(parsed.format);
    if (index < units.size()) Unit(root, parsed.body, 0.0f, units[index]);
    return root;
}

float VehicleModels::TruckHitchZ(const std::string& key) {
    return -LookOf(key).length / 2.0f - 0.2f;
}

float VehicleModels::TrailerLength(const std::string& key) {
    float length = 0.0f;
    for (const UnitShape& unit : UnitsOf(Parse(key).format)) length += kDrawbar + unit.bed + kGap;
    return length;
}
