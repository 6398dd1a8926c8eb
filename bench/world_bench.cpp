// One World frame without drawing: the fixed physics step and every component's game logic, with
// the full world (terrain, roads, buildings, every point's volume), twenty traffic cars, the
// route guidance and its minimap, the truck driven by the autodrive and, in the loaded case, a
// three-body trailer set with every bed full of logs.
// Each frame is 0.02 s of game time, so every frame runs exactly one physics step. The frame
// times are collected one by one and reported as median and spread.
#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/Content.h"
#include "core/events/GameEvents.h"
#include "core/events/GarageEvents.h"
#include "core/events/InputEvents.h"
#include "core/events/LocationEvents.h"
#include "core/events/MapEvents.h"
#include "economy/GameData.h"
#include "location/CargoController.h"
#include "location/CargoFormat.h"
#include "platform/log/EngineLog.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/traffic/TrafficSystem.h"
#include "save/PlayerData.h"
#include "world/AutoDriver.h"
#include "world/GameManager.h"
#include "world/TrailerController.h"

namespace {

constexpr double kFrame = 0.02;

// Every Logs slot of a short bed, as its saved string: the bed's full load.
std::string FullBedOfLogs() {
    std::vector<Cargo> units;
    for (float y : {1.665f, 2.17f})
        for (float z : {2.0f, -2.15f})
            for (float x : {-0.78f, -0.26f, 0.26f, 0.78f})
                units.emplace_back("Logs", Vector3(x, y, z - 0.1f), math::Identity());
    return CargoFormat::Write(units);
}

void SetUpWorld(const std::string& trailer) {
    Runtime::Get().ResetForTests();
    GameData::ResetForTests();
    PlayerData::ResetForTests();
    GameEvents::ResetForTests();
    GameManager::ResetForTests();
    EngineLog::SetConsoleEnabled(false);
    KeyValueStore::SetCurrent(std::make_shared<MemoryKeyValueStore>());
    std::string error;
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

    PlayerData::general.SetSelectedVehicle("titan");
    PlayerData::general.SetSelectedTrailer(trailer);
    // A long straight trip, so the truck is still under way when the measurement ends.
    PlayerData::general.SetCurrentDestination("ironworks");
    PlayerData::point.SetAction(LocationAction::Import);
    for (int i = 1; i <= 3; ++i) PlayerData::cargo.SetItems(trailer == "none" ? "" : FullBedOfLogs(), i);
    AutoDriver::enabledForWorld = true;
    SceneManager::LoadScene("World");
    // Spawn, hitch, settle and get rolling before measuring.
    for (int i = 0; i < 250; ++i) Runtime::Get().Frame(kFrame);
}

void TearDownWorld() {
    Runtime::Get().ResetForTests();
    AutoDriver::ResetForTests();
    GameManager::ResetForTests();
    GameEvents::ResetForTests();
    PlayerData::ResetForTests();
    GameData::ResetForTests();
    KeyValueStore::SetCurrent(nullptr);
}

void BM_WorldFrame(benchmark::State& state) {
    const std::string trailer = state.range(0) ? "trailer_timber_short_triple" : "none";
    SetUpWorld(trailer);
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    auto* traffic = SceneManager::FindObjectOfType<TrafficSystem>();
    double carFrames = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Runtime::Get().Frame(kFrame);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (traffic) carFrames += traffic->activeCount();
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p10_us"] = at(0.1);
    state.counters["p90_us"] = at(0.9);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    int cargo = 0;
    if (auto* set = SceneManager::FindObjectOfType<TrailerController>()) cargo = set->GetCargoAmount();
    state.counters["cargo_aboard"] = cargo;
    state.counters["physics_objects"] = Physics::objectCount();
    // Cars on the road, on average over the measured frames (the pool holds twenty).
    state.counters["traffic_cars_mean"] = carFrames / static_cast<double>(std::max<size_t>(micros.size(), 1));
    TearDownWorld();
}

// 2000 frames: 40 s of game time, well short of the destination.
BENCHMARK(BM_WorldFrame)->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
