/*
 * Builds the garage scene when the scene manager runs the builder registered as "Garage". The
 * truck and trailer keys are gathered once, and the same two lists feed both the display models
 * handed to VehicleManager and the item buttons of the screen, so models and buttons share one
 * order. The room, camera and light do not depend on the keys. Key and gamepad bindings come after
 * the screen and refer to its buttons by object name.
 */
#include "content/scenes/GarageScene.h"

#include <algorithm>

#include "content/models/VehicleModels.h"
#include "content/scenes/GarageScreen.h"
#include "content/scenes/Scenes.h"
#include "content/ui/ControlBindings.h"
#include "content/scenes/TutorialLayer.h"
#include "content/ui/PausePopup.h"
#include "economy/GameData.h"
#include "garage/GarageCameraController.h"
#include "garage/VehicleManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "tutorial/TutorialGarageLogic.h"

std::vector<std::string> GarageTrailerKeys() {
    // Every key any truck can pull, in catalog order, "none" first.
    std::vector<std::string> keys;
    // The trailer loop is the outer one, so the result follows the trailer catalog and a key
    // appears once however many trucks pull it. A trailer that no truck lists gets neither a model
    // nor a button.
    for (const auto& [key, trailer] : GameData::trailers) {
        bool pulled = false;
        for (const auto& [vehicleKey, vehicle] : GameData::vehicles) {
            const auto list = vehicle.GetListOfAvailableTrailers();
            pulled = pulled || std::find(list.begin(), list.end(), key) != list.end();
        }
        if (pulled) keys.push_back(key);
    }
    return keys;
}

namespace {

// The position is the middle of the box: a wall 8 high needs centre y = 4 to stand on the floor.
void StaticBox(GameObject* parent, const char* name, const Vector3& centre, const Vector3& size,
               const MaterialPtr& material) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetPosition(centre);
    auto* renderer = o->AddComponent<MeshRenderer>(ProceduralMeshes::Box(size), material);
    renderer->SetStatic(true);
}

// The hall: a concrete floor with a painted bay, three walls, a sun through the open front, and
// the orbit camera around the display spot.
void BuildGarageRoom() {
    GameObject* room = GameObject::Create("GarageRoom");
    GameObject* floor = GameObject::Create("Floor", room);
    auto* floorRenderer = floor->AddComponent<MeshRenderer>(ProceduralMeshes::Plane(60.0f, 60.0f, 6, 6),
                                                            Material::Create(Material::Rgb(120, 122, 126)));
    floorRenderer->SetStatic(true);
    floorRenderer->SetCastShadows(false);
    const MaterialPtr paint = Material::Create(Material::Rgb(225, 190, 40));
    // Each line is 0.02 thick and centred at 0.01, so its top lies just above the floor and does
    // not flicker against it. The inner edges at x = -3.1 and 3.1 leave a bay 6.2 wide.
    for (float x : {-3.2f, 3.2f}) StaticBox(room, "BayLine", {x, 0.01f, -6.0f}, {0.2f, 0.02f, 26.0f}, paint);
    const MaterialPtr wall = Material::Create(Material::Rgb(165, 172, 180));
    StaticBox(room, "BackWall", {0, 4.0f, -26.0f}, {40.0f, 8.0f, 0.5f}, wall);
    // The side walls run from z = -26, where the back wall stands, to z = 14; that end stays open.
    StaticBox(room, "LeftWall", {-14.0f, 4.0f, -6.0f}, {0.5f, 8.0f, 40.0f}, wall);
    StaticBox(room, "RightWall", {14.0f, 4.0f, -6.0f}, {0.5f, 8.0f, 40.0f}, wall);

    GameObject* sun = GameObject::Create("Directional Light", room);
    sun->transform().SetEulerAngles(Vector3(50.0f, 150.0f, 0.0f));
    sun->AddComponent<Light>()->SetShadowStrength(0.7f);

    // Looking at the front corner of the truck from the right, a little from above. The centre
    // lies a little right of the truck as first seen, so the truck stands clear of the upper
    // tabs on the right and the bar below.
    GameObject* rig = GameObject::Create("GarageCameraController");
    // The rig is the point the camera orbits, and the camera hangs under it as a child.
    rig->transform().SetPosition(Vector3(-1.2f, 0.9f, -1.2f));
    GameObject* cameraObject = GameObject::Create("Main Camera", rig);
    cameraObject->transform().SetLocalEulerAngles(Vector3(20.0f, 215.0f, 0.0f));
    // The angles must be set first, because the offset is taken from the resulting forward
    // direction: backing off by kDistance along it keeps the rig's position in the middle of the
    // view. The world direction serves as a local one here because the rig is not rotated.
    cameraObject->transform().SetLocalPosition(-cameraObject->transform().forward() *
                                               GarageCameraController::kDistance);
    cameraObject->AddComponent<Camera>()->SetFieldOfView(66.0f);
    rig->AddComponent<GarageCameraController>();
}

}  // namespace

void BuildGarageScene(Scene&) {
    std::vector<std::string> vehicleKeys = GameData::vehicles.Keys();
    std::vector<std::string> trailerKeys = GarageTrailerKeys();

    GameObject* roster = GameObject::Create("VehicleManager");
    auto* manager = roster->AddComponent<VehicleManager>();
    GameObject* trucks = GameObject::Create("Vehicles", roster);
    for (const std::string& key : vehicleKeys) {
        GameObject* model = VehicleModels::BuildTruck(key, trucks, GarageModelName(key));
        model->SetActive(false);  // the roster's first frame shows the stored one
        // The offset is stored with the truck, not the trailer, since it depends on where that
        // truck has its hitch.
        manager->vehicles.push_back(Vehicle{key, model, GarageTrailerOffset(key)});
    }
    GameObject* trailers = GameObject::Create("Trailers", roster);
    for (const std::string& key : trailerKeys) {
        GameObject* model = VehicleModels::BuildTrailer(key, trailers, GarageModelName(key));
        model->SetActive(false);
        manager->trailers.push_back(Trailer{key, model});
    }
    BuildGarageRoom();

    BuildGarageScreen(vehicleKeys, trailerKeys);

    auto* bindings = GameObject::Create("GarageBindings")->AddComponent<ControlBindings>();
    // The second entry is the object name of a button made by BuildGarageScreen; renaming the
    // button there cuts off its key and gamepad button.
    bindings->keys = {
        {"Left", "Previous"}, {"Right", "Next"}, {"Tab", "ChangeSection"}, {"Return", "playButton"}};
    bindings->gamepadButtons = {
        {"dpleft", "Previous"}, {"dpright", "Next"}, {"y", "ChangeSection"}, {"a", "playButton"}};
    // Has to follow the two assignments above, which replace the lists whole and would drop
    // entries added earlier.
    AddPauseBindings(bindings);
    BuildTutorialLayer<TutorialGarageLogic>(StepScene::Garage, {"Open:GamePausePopup"});
}

std::string GarageModelName(const std::string& key) {
    return key + "_display";
}

// Negative for a hitch behind the truck's origin, so it can be used directly as a z position.
float GarageTrailerOffset(const std::string& vehicleKey) {
    return VehicleModels::TruckHitchZ(vehicleKey);
}

void RegisterGarageScene(const ContentOptions&) {
    SceneManager::Register("Garage", BuildGarageScene);
}
