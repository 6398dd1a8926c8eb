/*
 * Registers the "World" scene and, when it loads, turns a stored layout into a playable world. The
 * layout supplies the ground, the barrier, the town blocks and the delivery points, while
 * WorldLand draws the land and SceneryGenerator fills it. Looks and collisions are kept apart: a
 * point's building here is an invisible collider under a hall drawn by WorldLand. The driving
 * screen is built before the guidance, the pause button and the reset button, because they attach
 * to it. Navigator, minimap, recovery, traffic and auto driver keep the address of the layout's
 * roads, so the layout must outlive the scene.
 */
#include <algorithm>
#include <string>

#include "content/models/StaticMeshBuilder.h"
#include "content/scenes/DrivingCameras.h"
#include "content/scenes/DrivingScreen.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/TutorialLayer.h"
#include "content/scenes/WorldLand.h"
#include "content/templates/TemplateParts.h"
#include "content/templates/Templates.h"
#include "content/templates/TrafficTemplates.h"
#include "content/ui/ControlBindings.h"
#include "content/ui/PausePopup.h"
#include "content/world/SceneryGenerator.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldLayoutStore.h"
#include "core/Log.h"
#include "platform/navigation/RouteMinimap.h"
#include "platform/navigation/RouteNavigator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "world/AutoDriver.h"
#include "world/GameManager.h"
#include "world/GameUI.h"
#include "world/GameplayHUD.h"
#include "world/InputManager.h"
#include "world/PointController.h"
#include "world/TrafficManager.h"
#include "world/VehicleRecovery.h"
#include "tutorial/TutorialWorldLogic.h"

namespace {

constexpr int kTrafficCars = 20;
constexpr float kBarrierInset = 10.0f;  // metres inside the terrain's edge
constexpr float kBarrierHeight = 2.2f;
constexpr float kBarrierThickness = 1.0f;

// Reads a colour only in the form "#rrggbb"; a string of another length or without the # gives the
// grey 0x9aa5b1. "#e6aa28" becomes 230, 170, 40. The characters after the # must be hex digits,
// because std::stoul throws when it finds no digit to start with.
MaterialPtr FromHex(const std::string& hex) {
    unsigned rgb = 0x9aa5b1;
    if (hex.size() == 7 && hex[0] == '#') rgb = static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, 16));
    // The shift binds tighter than the mask, so each term first moves its byte to the bottom and
    // then cuts off the rest.
    return TemplateParts::Colour(int(rgb >> 16 & 0xff), int(rgb >> 8 & 0xff), int(rgb & 0xff));
}

// Does nothing on an object without a MeshRenderer, so call it after the renderer is added.
void StaticRenderer(GameObject* o) {
    if (auto* r = o->GetComponent<MeshRenderer>()) {
        r->SetStatic(true);
        r->SetCastShadows(false);
    }
}

void BuildGround(const WorldLayout& layout) {
    // The terrain's look is WorldLand's, in 50 m tiles; here is what the wheels roll on.
    GameObject* terrain = GameObject::Create("Terrain");
    GameObject* ground = GameObject::Create("TerrainCollider", terrain);
    // The box is 1 m thick and centred half a metre down, which puts its top face exactly at y =
    // 0, the height the barrier and the road layers are measured from.
    ground->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    auto* box = ground->AddComponent<BoxCollider>();
    // Spans the full layout size, so the floor carries on under the barrier and past it to the
    // terrain's edge.
    box->SetSize({layout.size, 1.0f, layout.size});
    box->SetFriction(0.9f);

    // Roads, markings and the land are painted over the terrain (WorldLand): the wheels roll on
    // the ground collider beneath.
}

// The edge of the drivable ground: a concrete wall with a striped cap all round, tall enough
// that no truck climbs it, standing a few metres inside the terrain's edge.
void BuildBarrier(const WorldLayout& layout) {
    GameObject* barrier = GameObject::Create("WorldBarrier");
    // Distance from the world's centre to the middle line of each wall. A layout 1000 m across
    // gives 490.
    const float half = layout.size * 0.5f - kBarrierInset;
    const MaterialPtr concrete = TemplateParts::Colour(168, 166, 158);
    const MaterialPtr stripe = TemplateParts::Colour(230, 170, 40);
    // The order matters: the loop treats the first two entries as walls running along x and the
    // last two as walls running along z.
    const Vector3 sides[] = {{0, 0, half}, {0, 0, -half}, {half, 0, 0}, {-half, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const bool alongX = i < 2;
        // The extra thickness closes the corners. With half = 490 a wall is 981 m long and ends at
        // 490.5, level with the outer face of the wall it meets.
        const float length = 2.0f * half + kBarrierThickness;
        const Vector3 size = alongX ? Vector3(length, kBarrierHeight, kBarrierThickness)
                                    : Vector3(kBarrierThickness, kBarrierHeight, length);
        GameObject* wall = GameObject::Create("Wall" + std::to_string(i), barrier);
        wall->transform().SetPosition(sides[i] + Vector3(0.0f, kBarrierHeight * 0.5f, 0.0f));
        wall->AddComponent<MeshRenderer>(ProceduralMeshes::Box(size), concrete);
        StaticRenderer(wall);
        wall->AddComponent<BoxCollider>()->SetSize(size);
        GameObject* cap = GameObject::Create("Cap", wall);
        cap->transform().SetLocalPosition({0.0f, kBarrierHeight * 0.5f - 0.2f, 0.0f});
        // The cap is 0.02 m larger than the wall in x and z, so its sides stand 0.01 m proud and
        // do not share a plane with the wall's sides, which would flicker.
        cap->AddComponent<MeshRenderer>(
            ProceduralMeshes::Box(size * Vector3(1.0f, 0.0f, 1.0f) + Vector3(0.02f, 0.4f, 0.02f)), stripe);
        StaticRenderer(cap);
    }
}

// A solid block: its collider, and (when `material` is given) its walls. A point's building is
// drawn by WorldLand over the same footprint.
GameObject* BuildBlock(GameObject* parent, const std::string& name, const Vector3& base, const Vector3& size,
                       float heading, const MaterialPtr& material) {
    // `base` is the centre of the block's foot, while the object sits at the centre of its volume.
    // Children of the returned object therefore find the foot at -size.y / 2 and the top at
    // +size.y / 2.
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetPositionAndRotation(base + Vector3(0.0f, size.y * 0.5f, 0.0f),
                                          math::Euler({0.0f, heading, 0.0f}));
    if (material) {
        o->AddComponent<MeshRenderer>(ProceduralMeshes::Box(size), material);
        o->GetComponent<MeshRenderer>()->SetStatic(true);
    }
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

// One of the layout's own blocks as a town building: its walls, rows of windows on every side
// and a darker roof slab. The collider is the block itself.
void BuildTownBlock(GameObject* parent, const std::string& name, const WorldScenery& s) {
    GameObject* o = BuildBlock(parent, name, s.position, s.size, s.heading, FromHex(s.color));
    const MaterialPtr glass = TemplateParts::Colour(150, 186, 210);
    const MaterialPtr roof = TemplateParts::Colour(84, 86, 92);
    // Overhangs the walls by 0.2 m on each side. Its centre is set 0.25 m above the wall top, half
    // its thickness, so it rests on the walls.
    const MeshPtr roofSlab = ProceduralMeshes::Box({s.size.x + 0.4f, 0.5f, s.size.z + 0.4f});
    GameObject* top = GameObject::Create("Roof", o);
    top->transform().SetLocalPosition({0.0f, s.size.y * 0.5f + 0.25f, 0.0f});
    top->AddComponent<MeshRenderer>(roofSlab, roof)->SetStatic(true);
    // One row of windows per full 3.2 m of height, and at least one. A 10 m block gets three rows,
    // at -3.2, 0 and 3.2 from its centre.
    const int floors = std::max(1, static_cast<int>(s.size.y / 3.2f));
    // Sides 0 and 1 are the +z and -z faces, 2 and 3 the +x and -x faces. The columns spread along
    // the face's own width, and `face` is the distance out to it.
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float span = alongX ? s.size.x : s.size.z;
        // The added 0.05 m is half a pane's thickness, so the pane's back lies on the wall and its
        // front stands 0.1 m out.
        const float face = (alongX ? s.size.z : s.size.x) * 0.5f + 0.05f;
        const float sign = side % 2 ? -1.0f : 1.0f;
        const int columns = std::max(1, static_cast<int>(span / 3.5f));
        const MeshPtr pane = ProceduralMeshes::Box(alongX ? Vector3(1.4f, 1.3f, 0.1f) : Vector3(0.1f, 1.3f, 1.4f));
        for (int f = 0; f < floors; ++f)
            for (int c = 0; c < columns; ++c) {
                // Centres each pane in an equal share of the face. A 12 m face has three columns,
                // at -4, 0 and 4.
                const float u = (static_cast<float>(c) + 0.5f) / static_cast<float>(columns) * span - span * 0.5f;
                const float y = -s.size.y * 0.5f + 1.8f + 3.2f * static_cast<float>(f);
                // Drops a window that would come too near the roof. This only happens on blocks
                // lower than 2.6 m, where the minimum of one row asks for more height than there
                // is.
                if (y > s.size.y * 0.5f - 0.8f) continue;
                GameObject* w = GameObject::Create("Window", o);
                w->transform().SetLocalPosition(alongX ? Vector3(u, y, sign * face) : Vector3(sign * face, y, u));
                auto* r = w->AddComponent<MeshRenderer>(pane, glass);
                r->SetStatic(true);
                r->SetCastShadows(false);
            }
    }
}

// Makes one delivery point from three parts under a root: the solid building, the trigger box
// carrying the PointController, and two markers for where vehicle and trailer appear. The caller
// stores the returned controller in the GameManager.
PointController* BuildPoint(const WorldPoint& p) {
    GameObject* root = GameObject::Create("Point_" + p.key);
    // The null material leaves out the walls. WorldLand turns its drawn hall by the direction of
    // the road at the point, so the trigger's heading must agree with that road or the collider
    // will not match the walls seen.
    BuildBlock(root, "Building", p.building, p.buildingSize, p.trigger.heading, nullptr);
    GameObject* volume = GameObject::Create(p.key, root);
    volume->transform().SetPositionAndRotation(p.trigger.position, p.trigger.rotation());
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(p.triggerSize);
    auto* point = volume->AddComponent<PointController>();
    point->name = p.key;
    GameObject* vehicleSpawn = GameObject::Create("vehicleSpawnPoint", root);
    vehicleSpawn->transform().SetPositionAndRotation(p.vehicleSpawn.position, p.vehicleSpawn.rotation());
    GameObject* trailerSpawn = GameObject::Create("trailerSpawnPoint", root);
    trailerSpawn->transform().SetPositionAndRotation(p.trailerSpawn.position, p.trailerSpawn.rotation());
    // These point at transforms of sibling objects, so the spawn markers must live as long as the
    // controller uses them.
    point->vehicleSpawnPoint = &vehicleSpawn->transform();
    point->trailerSpawnPoint = &trailerSpawn->transform();
    return point;
}

// The destination's gate: two tall posts either side of the road with a banner across, and a
// chevron above pointing down into it. Its +z runs along the road; the navigator puts it there.
GameObject* BuildDestinationGate(float roadWidth) {
    // No part of the gate gets a collider, so the truck can drive through it.
    GameObject* gate = GameObject::Create("DestinationGate");
    const MaterialPtr glow = Material::Create(Material::Rgb(255, 120, 30), Vector3(0.6f, 0.25f, 0.05f));
    const MaterialPtr white = Material::Create(Material::Rgb(250, 250, 250), Vector3(0.4f));
    // Sets the posts clear of the road. For an 8 m road the centres are at 4.8 m, which leaves
    // half a metre between the road's edge and the inner face of a post.
    const float half = roadWidth * 0.5f + 0.8f;
    for (float side : {-1.0f, 1.0f}) {
        GameObject* post = GameObject::Create(side < 0 ? "PostLeft" : "PostRight", gate);
        post->transform().SetLocalPosition({side * half, 3.5f, 0.0f});
        post->AddComponent<MeshRenderer>(ProceduralMeshes::Box({0.6f, 7.0f, 0.6f}), glow);
    }
    GameObject* banner = GameObject::Create("Banner", gate);
    banner->transform().SetLocalPosition({0.0f, 6.6f, 0.0f});
    // Wide enough to reach the outer faces of both posts: 10.2 m for an 8 m road. Its underside is
    // 6.2 m above the ground.
    banner->AddComponent<MeshRenderer>(ProceduralMeshes::Box({half * 2.0f + 0.6f, 0.8f, 0.3f}), glow);
    for (float side : {-1.0f, 1.0f}) {
        GameObject* chevron = GameObject::Create("Chevron", gate);
        chevron->transform().SetLocalPosition({side * 0.9f, 9.2f, 0.0f});
        chevron->transform().SetLocalEulerAngles({0.0f, 0.0f, side * 40.0f});
        chevron->AddComponent<MeshRenderer>(ProceduralMeshes::Box({0.5f, 2.6f, 0.3f}), white);
    }
    return gate;
}

// Route guidance: the route line, the destination's gate and the minimap in the upper left,
// under the read-outs, fed by GameUI.
void BuildGuidance(const WorldLayout& layout, GameplayHUD* hud) {
    GameObject* guidance = GameObject::Create("RouteNavigator");
    auto* navigator = guidance->AddComponent<RouteNavigator>();
    navigator->roads = &layout.roads;
    // One gate serves every destination, sized from the first road in the layout, or for 8 m when
    // there are no roads.
    const float width = layout.roads.roads().empty() ? 8.0f : layout.roads.roads().front().width;
    navigator->marker = BuildDestinationGate(width);

    Image* frame = UiFactory::Image(hud->gameObject(), "Minimap", {}, Color::Clear());
    frame->SetRaycastTarget(false);
    UiFactory::Place(frame, {0, 1}, {0, 1}, {30, -200}, {340, 340});
    auto* minimap = frame->gameObject()->AddComponent<RouteMinimap>();
    minimap->roads = &layout.roads;
    minimap->navigator = navigator;
    minimap->image = frame;
    frame->SetColor(Color::White());
    // Every point must name a node that exists in the road graph, since the lookup is dereferenced
    // without a check. WorldLand relies on the same rule when it builds the places.
    for (const WorldPoint& p : layout.points)
        minimap->places.push_back(layout.roads.nodes()[*layout.roads.FindNode(p.node)].position);

    auto* ui = hud->gameObject()->AddComponent<GameUI>();
    ui->_navigator = navigator;
    ui->_minimap = minimap;
}

// Keeps addresses inside `layout` in the components it creates, so pass the long-lived layout and
// not a temporary copy.
void BuildWorld(const WorldLayout& layout) {
    BuildGround(layout);
    BuildBarrier(layout);
    GameObject* scenery = GameObject::Create("Scenery");
    StaticMeshBuilder town;
    for (size_t i = 0; i < layout.scenery.size(); ++i)
        BuildTownBlock(scenery, "Block" + std::to_string(i), layout.scenery[i]);
    // Absorb has to come after the loop, as it gathers the blocks built under `scenery`, and
    // before Build, which places the merged meshes under the same parent.
    town.Absorb(scenery);
    town.Build(scenery, "Town");
    // The generated scenery is a temporary: WorldLand reads it during this call and keeps nothing
    // of it.
    WorldLand::Build(layout, SceneryGenerator::Generate(layout));

    GameObject* manager = GameObject::Create("GameManager");
    auto* game = manager->AddComponent<GameManager>();
    // The controllers end up in the same order as the layout's points.
    for (const WorldPoint& p : layout.points) game->points.push_back(BuildPoint(p));

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>();

    BuildDrivingCameras(/*withCraneView=*/false);
    GameObject::Create("InputManager")->AddComponent<InputManager>();
    GameplayHUD* hud = BuildDrivingScreen();
    BuildGuidance(layout, hud);

    // The pause popup over the driving screen: its button beside the camera button, Escape and
    // the gamepad's start.
    GameObject* popups = UiFactory::Canvas("WorldPopupCanvas", 5);
    GamePausePopup* pause = BuildPausePopup(popups);
    BuildPauseButton(hud->gameObject(), pause, {1, 1}, {-270, -30}, 100.0f);
    // This one set of bindings is shared by the pause popup and the reset button further down.
    auto* bindings = GameObject::Create("WorldBindings")->AddComponent<ControlBindings>();
    AddPauseBindings(bindings);

    // Reset: a flipped, stuck or lost truck back on the nearest road; under the camera button.
    auto* recovery = GameObject::Create("VehicleRecovery")->AddComponent<VehicleRecovery>();
    recovery->roads = &layout.roads;
    Button* reset = UiFactory::Button(hud->gameObject(), "ResetVehicle", "Reset");
    reset->GetComponent<Image>()->SetColor(Color::Rgba32(22, 27, 34, 190));
    UiFactory::Place(reset, {1, 1}, {1, 1}, {-30, -150}, {220, 100});
    // The lambda holds a plain pointer, so the recovery object must exist for as long as the
    // button can be pressed.
    reset->onClick.AddListener(recovery, [recovery] { recovery->ResetVehicle(); });
    // The same string names the button, its key and gamepad bindings and an entry in the
    // tutorial's list, so rename them together.
    bindings->keys.push_back({"R", "ResetVehicle"});
    bindings->gamepadButtons.push_back({"back", "ResetVehicle"});

    // Traffic: twenty cars on the roads ahead of the truck, started once it is ready.
    GameObject* trafficObject = GameObject::Create("TrafficSystem");
    auto* traffic = trafficObject->AddComponent<TrafficSystem>();
    traffic->roads = &layout.roads;
    auto* trafficManager = trafficObject->AddComponent<TrafficManager>();
    trafficManager->_numberOfVehicles = kTrafficCars;
    trafficManager->_vehiclePool.templates = TrafficTemplates::Pool();
    trafficManager->_traffic = traffic;

    BuildTutorialLayer<TutorialWorldLogic>(StepScene::World, {"Open:GamePausePopup", "ChangeCamera", "ResetVehicle"});

    // Read once while the scene is being built; changing the flag later has no effect on a world
    // already loaded.
    if (AutoDriver::enabledForWorld) {
        GameObject* driver = GameObject::Create("AutoDriver");
        auto* autoDriver = driver->AddComponent<AutoDriver>();
        autoDriver->roads = &layout.roads;
        autoDriver->traffic = traffic;
    }
}

}  // namespace

// Registers the vehicle and traffic templates at once, but leaves the world itself until the scene
// is loaded, so they are in place before BuildWorld asks for the traffic pool.
void RegisterWorldScene(const ContentOptions& options) {
    VehicleTemplates::RegisterAll();
    TrafficTemplates::RegisterAll();
    // Copied so that the scene's callback owns its path and does not depend on `options` still
    // existing when the scene loads.
    const std::string dataDir = options.dataDir;
    SceneManager::Register("World", [dataDir](Scene&) {
        std::string error;
        // A null layout means loading failed: the reason is logged and the scene is left without a
        // world.
        if (const WorldLayout* layout = WorldLayoutStore::Get(dataDir, &error))
            BuildWorld(*layout);
        else
            Tarnwick::Log::Error(error);
    });
}
