/*
 * Builds and tears down the shared state that a benchmark's scene starts from. SetUpApp comes
 * first, since it resets PlayerData and installs a fresh in-memory store; SelectLoadedTitan and
 * ArriveAtSawmill then write their choices into PlayerData, and the caller loads a scene after
 * that. TearDownApp ends the run by clearing the same singletons, plus the runtime and AutoDriver,
 * which SetUpApp leaves alone.
 */
#include "support/LoadedTrain.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "content/Content.h"
#include "core/events/GameEvents.h"
#include "core/events/GarageEvents.h"
#include "core/events/InputEvents.h"
#include "core/events/LocationEvents.h"
#include "core/events/MapEvents.h"
#include "economy/GameData.h"
#include "location/CargoFormat.h"
#include "platform/log/EngineLog.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "save/PlayerData.h"
#include "world/AutoDriver.h"
#include "world/GameManager.h"

std::string FullBedOfLogs() {
    std::vector<Cargo> units;
    // Two layers, two stacks along the bed and four logs side by side: 2 x 2 x 4 = 16 units. The
    // 0.1 shift puts the stacks at z = 1.9 and -2.25.
    for (float y : {1.665f, 2.17f})
        for (float z : {2.0f, -2.15f})
            for (float x : {-0.78f, -0.26f, 0.26f, 0.78f})
                units.emplace_back("Logs", Vector3(x, y, z - 0.1f), math::Identity());
    return CargoFormat::Write(units);
}

void SetUpApp() {
    GameData::ResetForTests();
    PlayerData::ResetForTests();
    GameEvents::ResetForTests();
    GameManager::ResetForTests();
    EngineLog::SetConsoleEnabled(false);
    KeyValueStore::SetCurrent(std::make_shared<MemoryKeyValueStore>());
    std::string error;
    // A failed load throws with the loader's message, before the "App" object exists.
    if (!GameData::Load(HAULROAD_SOURCE_DATA_DIR, &error)) throw std::runtime_error(error);
    GameObject* app = GameObject::Create("App");
    app->AddComponent<GameEvents>();
    app->AddComponent<GarageEvents>();
    app->AddComponent<InputEvents>();
    app->AddComponent<LocationEvents>();
    app->AddComponent<MapEvents>();
    app->AddComponent<PlayerData>();
    GameObject::DontDestroyOnLoad(app);
    RegisterContent({HAULROAD_SOURCE_DATA_DIR, "/tmp"});
}

void SelectLoadedTitan(const std::string& trailer) {
    PlayerData::general.SetSelectedVehicle("titan");
    PlayerData::general.SetSelectedTrailer(trailer);
    // Cargo slots count from 1. With "none" all three are overwritten with an empty string, so no
    // load from an earlier selection remains.
    for (int i = 1; i <= 3; ++i) PlayerData::cargo.SetItems(trailer == "none" ? "" : FullBedOfLogs(), i);
}

void ArriveAtSawmill() {
    PlayerData::general.SetCurrentPosition("sawmill");
    PlayerData::point.SetAction(LocationAction::Import);
    PlayerData::point.SetResource(ResourceType::Logs);
    AutoDriver::enabledForWorld = true;
}

void TearDownApp() {
    Runtime::Get().ResetForTests();
    AutoDriver::ResetForTests();
    GameManager::ResetForTests();
    GameEvents::ResetForTests();
    PlayerData::ResetForTests();
    GameData::ResetForTests();
    KeyValueStore::SetCurrent(nullptr);
}
