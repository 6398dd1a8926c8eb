#include <cmath>
#include <string>

#include "content/models/BlockLetters.h"
#include "content/models/CraneRig.h"
#include "content/models/PlaceModels.h"
#include "content/scenes/DrivingCameras.h"
#include "content/scenes/DrivingScreen.h"
#include "content/scenes/LocationScreen.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/TutorialLayer.h"
#include "content/templates/TemplateParts.h"
#include "content/ui/ControlBindings.h"
#include "content/ui/PausePopup.h"
#include "content/templates/Templates.h"
#include "content/world/BayLayout.h"
#include "content/world/BayLayoutStore.h"
#include "core/Log.h"
#include "core/ui/LoadingAreaAnimation.h"
#include "location/BayDriver.h"
#include "location/ConveyorBeltAnimation.h"
#include "location/ConveyorController.h"
#include "location/ImportController.h"
#include "location/LoadingManager.h"
#include "location/LoadingPickupController.h"
#include "location/PointManager.h"
#include "location/PointLoadingPopup.h"
#include "location/PointTrailerPopup.h"
#include "location/PointUI.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/UiFactory.h"
#include "save/PlayerData.h"
#include "world/AutoDriver.h"
#include "world/GameplayHUD.h"
#include "world/InputManager.h"
#include "world/PointController.h"
#include "tutorial/TutorialLocationLogic.h"

// The loading bay: one variant per building of the bay layout, all built at the origin with only
// the active one shown (PointManager picks it), the crane rig, the driving cameras and screens.
namespace {

MaterialPtr FromHex(const std::string& hex) {
    unsigned rgb = 0x9aa5b1;
    if (hex.size() == 7 && hex[0] == '#') rgb = static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, 16));
    return TemplateParts::Colour(int(rgb >> 16 & 0xff), int(rgb >> 8 & 0xff), int(rgb & 0xff));
}

MaterialPtr Rgb(int r, int g, int b) { return TemplateParts::Colour(r, g, b); }

GameObject* StaticPiece(GameObject* parent, const std::string& name, const MeshPtr& mesh, const MaterialPtr& m,
                        const Vector3& at, float heading = 0.0f) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalRotation(math::Euler({0.0f, heading, 0.0f}));
    auto* r = o->AddComponent<MeshRenderer>(mesh, m);
    r->SetStatic(true);
    r->SetCastShadows(false);
    return o;
}

float HeadingOf(const Vector3& d) { return glm::degrees(std::atan2(d.x, d.z)); }

Transform* Marker(GameObject* parent, const std::string& name, const Vector3& at, float heading) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalRotation(math::Euler({0.0f, heading, 0.0f}));
    return &o->transform();
}

BoxCollider* Trigger(GameObject* o, const Vector3& size, const Vector3& centre = Vector3(0.0f)) {
    auto* box = o->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    box->SetCenter(centre);
    return box;
}

void BuildGround(GameObject* root, const BayVariant& bay) {
    const BayYard& y = bay.yard;
    GameObject* ground = StaticPiece(root, "Ground",
                                     ProceduralMeshes::Plane(y.ground.x, y.ground.y, int(y.ground.x / 10),
                                                             int(y.ground.y / 10)),
                                     FromHex(bay.ground), y.groundCentre);
    GameObject* floor = GameObject::Create("GroundCollider", ground);
    floor->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    auto* box = floor->AddComponent<BoxCollider>();
    box->SetSize({y.ground.x, 1.0f, y.ground.y});
    box->SetFriction(0.9f);
    // A fence round the yard: the ground ends here, and so does the drive.
    const MaterialPtr wood = Rgb(150, 116, 78);
    const float hx = y.ground.x * 0.5f - 1.0f, hz = y.ground.y * 0.5f - 1.0f;
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float length = alongX ? hx * 2.0f : hz * 2.0f;
        const Vector3 at = y.groundCentre + (alongX ? Vector3(0.0f, 0.6f, side == 0 ? -hz : hz)
                                                    : Vector3(side == 2 ? -hx : hx, 0.6f, 0.0f));
        GameObject* rail = StaticPiece(root, "Fence", ProceduralMeshes::Box({alongX ? length : 0.2f, 0.2f, alongX ? 0.2f : length}),
                                       wood, at);
        auto* collider = rail->AddComponent<BoxCollider>();
        collider->SetSize({alongX ? length : 0.4f, 1.4f, alongX ? 0.4f : length});
        for (float t = -length * 0.5f; t <= length * 0.5f; t += 6.0f)
            StaticPiece(root, "FencePost", ProceduralMeshes::Box({0.25f, 1.3f, 0.25f}), wood,
                        at + (alongX ? Vector3(t, 0.05f, 0.0f) : Vector3(0.0f, 0.05f, t)));
    }
}

void BuildRoad(GameObject* root, const BayYard& y) {
    std::vector<Vector3> centre;
    for (const Vector3& p : y.road) centre.push_back(p + Vector3(0.0f, 0.02f, 0.0f));
    StaticPiece(root, "Road", ProceduralMeshes::RoadStrip(centre, y.roadWidth), Rgb(70, 72, 78), Vector3(0.0f));
    // Edge lines a little inside the strip, white, the lane being one way.
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Vector3> line;
        for (size_t i = 0; i < centre.size(); ++i) {
            const Vector3 d = glm::normalize(Vector3(centre[std::min(i + 1, centre.size() - 1)] -
                                                     centre[i == 0 ? 0 : i - 1]) *
                                             Vector3(1, 0, 1));
            const Vector3 right(d.z, 0.0f, -d.x);
            line.push_back(centre[i] + right * side * (y.roadWidth * 0.5f - 0.35f) + Vector3(0.0f, 0.01f, 0.0f));
        }
        StaticPiece(root, side < 0 ? "EdgeLineLeft" : "EdgeLineRight", ProceduralMeshes::RoadStrip(line, 0.2f),
                    Rgb(236, 236, 230), Vector3(0.0f));
    }
}

// The loading area: a yellow frame on the ground, hatched bays, the turning marker above it, and
// the trigger that tells the screen the truck has arrived.
void BuildLoadingArea(GameObject* root, const BayYard& y) {
    const BayRect& a = y.loadingArea;
    GameObject* area = GameObject::Create("LoadingArea", root);
    area->transform().SetLocalPosition(a.position);
    const MaterialPtr yellow = Rgb(244, 196, 48);
    const float hx = a.size.x * 0.5f, hz = a.size.y * 0.5f;
    for (float s : {-1.0f, 1.0f}) {
        StaticPiece(area, "FrameSide", ProceduralMeshes::Box({0.35f, 0.03f, a.size.y}), yellow, {s * hx, 0.05f, 0.0f});
        StaticPiece(area, "FrameEnd", ProceduralMeshes::Box({a.size.x, 0.03f, 0.35f}), yellow, {0.0f, 0.05f, s * hz});
    }
    for (float z = -hz + 3.0f; z < hz - 1.0f; z += 3.0f)
        StaticPiece(area, "Hatch", ProceduralMeshes::Box({a.size.x - 1.0f, 0.025f, 0.25f}), yellow, {0.0f, 0.045f, z}, 35.0f);

    GameObject* volume = GameObject::Create("LoadingPickup", area);
    Trigger(volume, {a.size.x, 4.0f, a.size.y}, {0.0f, 2.0f, 0.0f});
    volume->AddComponent<LoadingPickupController>();

    // The marker turns over the area's far end, where the truck is heading.
    GameObject* marker = GameObject::Create("LoadingAreaMarker", area);
    marker->transform().SetLocalPosition({0.0f, 6.5f, hz - 4.0f});
    marker->AddComponent<LoadingAreaAnimation>();
    GameObject* arrow = GameObject::Create("Arrow", marker);
    arrow->transform().SetLocalRotation(math::Euler({0.0f, 0.0f, 45.0f}));
    auto* r = arrow->AddComponent<MeshRenderer>(ProceduralMeshes::Box({1.4f, 1.4f, 0.3f}),
                                                Material::Create(Material::Rgb(255, 206, 60), Vector3(0.35f, 0.28f, 0.05f)));
    r->SetCastShadows(false);
}

// The conveyor: a frame and a belt from the head (where cargo appears) to the crane end, its
// trigger carrying units along, the slats showing the way it runs, and a stop at the crane end.
ConveyorController* BuildConveyor(GameObject* root, const BayYard& y, Transform** cargoSpawn) {
    const Vector3 along = y.conveyorTo - y.conveyorFrom;
    const float length = glm::length(along);
    const float heading = HeadingOf(along);
    const float top = 1.0f;
    GameObject* conveyor = GameObject::Create("Conveyor", root);
    conveyor->transform().SetLocalPosition((y.conveyorFrom + y.conveyorTo) * 0.5f);
    conveyor->transform().SetLocalRotation(math::Euler({0.0f, heading, 0.0f}));
    const float w = y.conveyorWidth;
    const MaterialPtr steel = Rgb(92, 104, 120), belt = Rgb(40, 42, 46);
    GameObject* surface = StaticPiece(conveyor, "Belt", ProceduralMeshes::Box({w, 0.2f, length}), belt, {0.0f, top - 0.1f, 0.0f});
    auto* bed = surface->AddComponent<BoxCollider>();
    bed->SetSize({w, 0.2f, length});
    // The belt carries by setting each unit's velocity; its surface takes nothing off that.
    bed->SetFriction(0.0f);
    for (float s : {-1.0f, 1.0f}) {
        StaticPiece(conveyor, "Rail", ProceduralMeshes::Box({0.15f, 0.35f, length}), steel, {s * (w * 0.5f + 0.08f), top + 0.05f, 0.0f});
        for (float z = -length * 0.5f + 0.4f; z <= length * 0.5f; z += 2.0f)
            StaticPiece(conveyor, "Leg", ProceduralMeshes::Box({0.15f, top - 0.2f, 0.15f}), steel, {s * w * 0.45f, (top - 0.2f) * 0.5f, z});
    }
    GameObject* stop = StaticPiece(conveyor, "EndStop", ProceduralMeshes::Box({w + 0.3f, 0.7f, 0.2f}), Rgb(230, 126, 34),
                                   {0.0f, top + 0.35f, length * 0.5f + 0.1f});
    stop->AddComponent<BoxCollider>()->SetSize({w + 0.3f, 0.7f, 0.2f});

    GameObject* volume = GameObject::Create("ConveyorVolume", conveyor);
    // From a little below the belt surface, so a flat unit lying on it is inside, to a hand's
    // breadth above it: the belt sets the whole velocity of what it carries, its fall too, so a
    // unit let go higher inside the volume would ride along in the air.
    Trigger(volume, {w, 0.4f, length}, {0.0f, top + 0.05f, 0.0f});
    auto* controller = volume->AddComponent<ConveyorController>();

    GameObject* slats = GameObject::Create("Slats", conveyor);
    slats->transform().SetLocalPosition({0.0f, top + 0.005f, 0.0f});
    auto* animation = slats->AddComponent<ConveyorBeltAnimation>();
    animation->_conveyor = controller;
    animation->_length = length;
    const MaterialPtr slat = Rgb(200, 200, 196);
    for (float z = -length * 0.5f; z < length * 0.5f; z += 0.8f) {
        GameObject* s = GameObject::Create("Slat", slats);
        s->transform().SetLocalPosition({0.0f, 0.0f, z});
        auto* r = s->AddComponent<MeshRenderer>(ProceduralMeshes::Box({w - 0.1f, 0.02f, 0.12f}), slat);
        r->SetCastShadows(false);
        animation->_slats.push_back(&s->transform());
    }
    // Far enough onto the belt that the longest unit (a 4 m log, lying along it) does not hang
    // over the head, where the drop zone waits.
    const Vector3 inward = along / length * std::min(2.3f, length * 0.5f);
    *cargoSpawn = Marker(root, "cargoSpawnPoint", y.conveyorFrom + inward + Vector3(0.0f, top + 0.9f, 0.0f), heading);
    return controller;
}

// The drop zone for manual unloading: a low-walled bin beyond the belt's head, the reversed
// belt dropping into it.
void BuildDropZone(GameObject* root, const BayYard& y) {
    const BayRect& d = y.dropZone;
    GameObject* zone = GameObject::Create("DropZone", root);
    zone->transform().SetLocalPosition(d.position);
    zone->transform().SetLocalRotation(math::Euler({0.0f, HeadingOf(y.conveyorTo - y.conveyorFrom), 0.0f}));
    const MaterialPtr wall = Rgb(46, 134, 193);
    StaticPiece(zone, "Floor", ProceduralMeshes::Box({d.size.x, 0.05f, d.size.y}), Rgb(30, 60, 90), {0.0f, 0.03f, 0.0f});
    for (float s : {-1.0f, 1.0f}) {
        GameObject* a = StaticPiece(zone, "Wall", ProceduralMeshes::Box({0.2f, 0.6f, d.size.y}), wall, {s * d.size.x * 0.5f, 0.3f, 0.0f});
        a->AddComponent<BoxCollider>()->SetSize({0.2f, 0.6f, d.size.y});
        GameObject* b = StaticPiece(zone, "Wall", ProceduralMeshes::Box({d.size.x, 0.6f, 0.2f}), wall, {0.0f, 0.3f, s * d.size.y * 0.5f});
        b->AddComponent<BoxCollider>()->SetSize({d.size.x, 0.6f, 0.2f});
    }
    GameObject* volume = GameObject::Create("ImportVolume", zone);
    Trigger(volume, {d.size.x - 0.3f, 1.5f, d.size.y - 0.3f}, {0.0f, 0.75f, 0.0f});
    volume->AddComponent<ImportController>();
}

PointController* BuildExit(GameObject* root, const BayYard& y) {
    GameObject* volume = GameObject::Create("exitPoint", root);
    volume->transform().SetLocalPosition(y.exit.position + Vector3(0.0f, y.exitSize.y * 0.5f, 0.0f));
    volume->transform().SetLocalRotation(y.exit.rotation());
    Trigger(volume, y.exitSize);
    auto* point = volume->AddComponent<PointController>();
    point->name = "exit";
    point->vehicleSpawnPoint = Marker(root, "vehicleSpawnPoint", y.vehicleSpawn.position, y.vehicleSpawn.heading);
    point->trailerSpawnPoint = Marker(root, "trailerSpawnPoint", y.trailerSpawn.position, y.trailerSpawn.heading);
    // The exit gate: two posts and a beam over the return lane, with a green EXIT board.
    const MaterialPtr post = Rgb(60, 62, 68);
    const float half = y.roadWidth * 0.5f + 0.6f;
    GameObject* gate = GameObject::Create("ExitGate", root);
    gate->transform().SetLocalPosition(y.exit.position);
    gate->transform().SetLocalRotation(y.exit.rotation());
    for (float s : {-1.0f, 1.0f}) StaticPiece(gate, "Post", ProceduralMeshes::Box({0.4f, 6.0f, 0.4f}), post, {s * half, 3.0f, 0.0f});
    StaticPiece(gate, "Beam", ProceduralMeshes::Box({half * 2.0f + 0.4f, 1.4f, 0.3f}), Rgb(39, 174, 96), {0.0f, 6.0f, 0.0f});
    // Drivers approach from the gate's -z side (they head along its +z).
    BlockLetters::Build(gate, "EXIT", {0.0f, 6.0f, -0.16f}, 0.16f, Rgb(250, 250, 250));
    return point;
}

// The place's sign at the entrance, facing the arriving truck.
void BuildSign(GameObject* root, const BayVariant& bay) {
    const BayYard& y = bay.yard;
    const Vector3 right = y.vehicleSpawn.rotation() * Vector3(1.0f, 0.0f, 0.0f);
    const Vector3 ahead = y.vehicleSpawn.rotation() * Vector3(0.0f, 0.0f, 1.0f);
    GameObject* sign = GameObject::Create("Sign", root);
    sign->transform().SetLocalPosition(y.vehicleSpawn.position + ahead * 2.0f - right * (y.roadWidth * 0.5f + 4.5f));
    sign->transform().SetLocalRotation(y.vehicleSpawn.rotation() * math::Euler({0.0f, -20.0f, 0.0f}));
    const float cell = 0.22f;
    const float width = BlockLetters::Width(bay.title, cell) + 1.2f;
    const MaterialPtr post = Rgb(110, 78, 50);
    for (float s : {-1.0f, 1.0f}) StaticPiece(sign, "Post", ProceduralMeshes::Box({0.3f, 4.5f, 0.3f}), post, {s * (width * 0.5f - 0.4f), 2.25f, 0.2f});
    StaticPiece(sign, "Board", ProceduralMeshes::Box({width, 2.4f, 0.2f}), Rgb(34, 84, 58), {0.0f, 3.6f, 0.0f});
    BlockLetters::Build(sign, bay.title, {0.0f, 3.6f, -0.1f}, cell, Rgb(250, 246, 230));
}

PointLocation BuildVariant(const BayVariant& bay, unsigned seed) {
    PointLocation location;
    location.name = bay.key;
    GameObject* root = GameObject::Create("Bay_" + bay.key);
    location.root = root;
    const BayYard& y = bay.yard;
    BuildGround(root, bay);
    BuildRoad(root, y);
    BuildLoadingArea(root, y);
    Transform* cargoSpawn = nullptr;
    location.conveyor = BuildConveyor(root, y, &cargoSpawn);
    location.cargoSpawnPoint = cargoSpawn;
    BuildDropZone(root, y);
    location.exitPoint = BuildExit(root, y);
    location.craneSpawnPoint = Marker(root, "craneSpawnPoint", y.crane.position, y.crane.heading);
    BuildSign(root, bay);
    // The place's buildings on the free ground west of the entry lane and north of the loop.
    const float west = y.groundCentre.x - y.ground.x * 0.5f;
    PlaceModels::Build(root, bay.style, {west + 26.0f, 0.0f, 12.0f}, {36.0f, 60.0f}, seed);
    PlaceModels::Build(root, bay.style == "forest" ? "forest" : bay.style, {y.groundCentre.x, 0.0f, 68.0f},
                       {70.0f, 18.0f}, seed + 1);
    for (int i = 0; i < 12; ++i)
        PlaceModels::Tree(root, {y.groundCentre.x + y.ground.x * 0.5f - 10.0f, 0.0f, -70.0f + i * 12.0f},
                          8.0f + float(i % 3), i);
    return location;
}

void BuildBay(const BayLayout& layout) {
    GameObject* managerObject = GameObject::Create("PointManager");
    auto* manager = managerObject->AddComponent<PointManager>();
    unsigned seed = 7;
    for (const BayVariant& bay : layout.bays) manager->_locations.push_back(BuildVariant(bay, seed += 101));
    manager->_crane = &CraneRig::Build(nullptr)->transform();
    GameObject::Create("LoadingManager")->AddComponent<LoadingManager>();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>();

    BuildDrivingCameras(/*withCraneView=*/true);
    GameObject::Create("InputManager")->AddComponent<InputManager>();
    GameplayHUD* hud = BuildDrivingScreen();
    PointUI* screen = BuildLocationScreen(manager, hud->gameObject());

    // The pause popup over both screens: its button beside the camera button, Escape and the
    // gamepad's start, as in the World.
    GameObject* popups = UiFactory::Canvas("LocationPopupCanvas", 5);
    GamePausePopup* pause = BuildPausePopup(popups);
    BuildPauseButton(hud->gameObject(), pause, {1, 1}, {-270, -30}, 100.0f);
    AddPauseBindings(GameObject::Create("LocationBindings")->AddComponent<ControlBindings>());
    BuildTutorialLayer<TutorialLocationLogic>(StepScene::Location, {"Open:GamePausePopup", "ChangeCamera"});

    if (AutoDriver::enabledForWorld) {
        // Every variant shares the yard's lane; the driver needs the active one's, read at start.
        auto* driver = GameObject::Create("BayDriver")->AddComponent<BayDriver>();
        driver->leaveOnClose = {screen->_trailerPopup};
        driver->closeBeforeLeaving = screen->_loadingPopup;
        const BayVariant& first = layout.bays.front();
        driver->lane = first.yard.road;
        driver->parkAt = first.yard.parkAt;
        for (const BayVariant& bay : layout.bays)
            if (bay.key == PlayerData::general.CurrentPosition()) {
                driver->lane = bay.yard.road;
                driver->parkAt = bay.yard.parkAt;
            }
    }
}

}  // namespace

void RegisterLocationScene(const ContentOptions& options) {
    VehicleTemplates::RegisterAll();
    const std::string dataDir = options.dataDir;
    SceneManager::Register("Location", [dataDir](Scene&) {
        std::string error;
        if (const BayLayout* layout = BayLayoutStore::Get(dataDir, &error))
            BuildBay(*layout);
        else
            Tarnwick::Log::Error(error);
    });
}
