// One World frame without drawing: the fixed physics step and every component's game logic, with
// the full world (terrain, roads, buildings, every point's volume), twenty traffic cars, the
// route guidance and its minimap, the truck driven by the autodrive and, in the loaded case, a
// three-body trailer set with every bed full of logs.
// Each frame is 0.02 s of game time, so every frame runs exactly one physics step. The frame
// times are collected one by one and reported as median and spread.
// With `fullTraffic` the traffic's ring is widened (cars added from 30 m, taken away beyond 600 m)
// so that all twenty cars of the pool are on the road while the frames are measured; the
// shipped ring (100 / 150 m, ahead of the truck) keeps about eight on this road.
// BM_BayFrame does the same in the loading bay ("Location", with the shipped bay layouts): the
// titan with three beds full of logs arrives at the sawmill to unload, and the bay driver takes
// it into the loading area while it is measured.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "location/CargoController.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneManager.h"
#include "platform/traffic/TrafficSystem.h"
#include "save/PlayerData.h"
#include "support/LoadedTrain.h"
#include "world/AutoDriver.h"
#include "world/TrafficManager.h"
#include "world/TrailerController.h"

namespace {

constexpr double kFrame = 0.02;

void SetUpWorld(const std::string& trailer, bool fullTraffic = false) {
    Runtime::Get().ResetForTests();
    SetUpApp();
    SelectLoadedTitan(trailer);
    // A long straight trip, so the truck is still under way when the measurement ends.
    PlayerData::general.SetCurrentDestination("ironworks");
    PlayerData::point.SetAction(LocationAction::Import);
    AutoDriver::enabledForWorld = true;
    SceneManager::LoadScene("World");
    Runtime::Get().Frame(kFrame);  // the scene is built at the end of the first frame
    if (fullTraffic)
        if (auto* manager = SceneManager::FindObjectOfType<TrafficManager>()) {
            manager->_distanceToAdd = 30.0f;
            manager->_distanceToRemove = 600.0f;
        }
    // Spawn, hitch, settle and get rolling before measuring; with full traffic, until the pool
    // is on the road.
    auto* traffic = SceneManager::FindObjectOfType<TrafficSystem>();
    for (int i = 0; i < 250 || (fullTraffic && traffic && traffic->activeCount() < 20 && i < 2000); ++i)
        Runtime::Get().Frame(kFrame);
}

// Times each frame and reports median and spread, the logs still aboard and the physics objects.
void MeasureFrames(benchmark::State& state) {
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
}

void BM_WorldFrame(benchmark::State& state) {
    const std::string trailer = state.range(0) ? "trailer_timber_short_triple" : "none";
    SetUpWorld(trailer, state.range(1) != 0);
    MeasureFrames(state);
    TearDownApp();
}

void BM_BayFrame(benchmark::State& state) {
    Runtime::Get().ResetForTests();
    SetUpApp();
    ArriveAtSawmill();
    SelectLoadedTitan();
    SceneManager::LoadScene("Location");
    for (int i = 0; i < 100; ++i) Runtime::Get().Frame(kFrame);  // spawn, hitch, settle
    MeasureFrames(state);
    TearDownApp();
}

// Headless speed: game seconds per wall second in each scene, at the headless backend's frame
// of 1/60 s (a physics step in five frames of six), measured over 60 game seconds in blocks of
// one game second. Arg: 0 Garage, 1 Map, 2 the World with the loaded titan, 3 the bay with it.
void BM_Headless(benchmark::State& state) {
    constexpr double kHeadlessFrame = 1.0 / 60.0;
    const int scene = static_cast<int>(state.range(0));
    if (scene == 2) {
        SetUpWorld("trailer_timber_short_triple");
    } else {
        Runtime::Get().ResetForTests();
        SetUpApp();
        if (scene == 3) {
            ArriveAtSawmill();
            SelectLoadedTitan();
        }
        SceneManager::LoadScene(scene == 0 ? "Garage" : scene == 1 ? "Map" : "Location");
        for (int i = 0; i < 100; ++i) Runtime::Get().Frame(kHeadlessFrame);
    }
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 60; ++i) Runtime::Get().Frame(kHeadlessFrame);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ratios.push_back(60.0 * kHeadlessFrame / wall);
    }
    std::sort(ratios.begin(), ratios.end());
    auto at = [&](double q) {
        return ratios[static_cast<size_t>(q * static_cast<double>(ratios.size() - 1))];
    };
    state.counters["realtime_x_median"] = at(0.5);
    state.counters["realtime_x_p10"] = at(0.1);
    state.counters["realtime_x_p90"] = at(0.9);
    state.counters["realtime_x_min"] = ratios.front();
    int cargo = 0;
    if (auto* set = SceneManager::FindObjectOfType<TrailerController>()) cargo = set->GetCargoAmount();
    state.counters["cargo_aboard"] = cargo;
    TearDownApp();
}
BENCHMARK(BM_Headless)->DenseRange(0, 3)->Iterations(60)->Unit(benchmark::kMillisecond);

// 2000 frames: 40 s of game time, well short of the destination.
// Args: loaded (0: the truck alone, 1: three beds of Logs), full traffic.
BENCHMARK(BM_WorldFrame)
        ->Args({0, 0})
        ->Args({1, 0})
        ->Args({1, 1})
        ->Iterations(2000)
        ->Unit(benchmark::kMicrosecond);
// 1000 frames: 20 s, while the bay driver brings the train in.
BENCHMARK(BM_BayFrame)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
