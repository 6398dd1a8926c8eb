#include "content/scenes/GarageScene.h"

#include <algorithm>

#include "content/scenes/GarageScreen.h"
#include "content/scenes/Scenes.h"
#include "content/ui/ControlBindings.h"
#include "economy/GameData.h"
#include "garage/VehicleManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"

std::vector<std::string> GarageTrailerKeys() {
    // Every key any truck can pull, in catalog order, "none" first.
    std::vector<std::string> keys;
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

void BuildGarageScene(Scene&) {
    std::vector<std::string> vehicleKeys = GameData::vehicles.Keys();
    std::vector<std::string> trailerKeys = GarageTrailerKeys();

    GameObject* roster = GameObject::Create("VehicleManager");
    auto* manager = roster->AddComponent<VehicleManager>();
    GameObject* trucks = GameObject::Create("Vehicles", roster);
    for (const std::string& key : vehicleKeys) {
        GameObject* model = GameObject::Create(key, trucks);
        manager->vehicles.push_back(Vehicle{key, model, GarageTrailerOffset(key)});
    }
    GameObject* trailers = GameObject::Create("Trailers", roster);
    for (const std::string& key : trailerKeys) {
        GameObject* model = GameObject::Create(key, trailers);
        manager->trailers.push_back(Trailer{key, model});
    }

    BuildGarageScreen(vehicleKeys, trailerKeys);

    auto* bindings = GameObject::Create("GarageBindings")->AddComponent<ControlBindings>();
    bindings->keys = {
        {"Left", "Previous"}, {"Right", "Next"}, {"Tab", "ChangeSection"}, {"Return", "playButton"}};
    bindings->gamepadButtons = {
        {"dpleft", "Previous"}, {"dpright", "Next"}, {"y", "ChangeSection"}, {"a", "playButton"}};
}

float GarageTrailerOffset(const std::string& vehicleKey) {
    return -6.0f;
}

void RegisterGarageScene(const ContentOptions&) {
    SceneManager::Register("Garage", BuildGarageScene);
}
