// Frames per second of the real scenes on the desktop backend at 1280x720, at each quality preset,
// uncapped: the World (built by the same content builders as the game, scenery and traffic
// included) seen from the driving camera while the autodrive takes titan and a loaded three-bed
// timber set from the garage towards the ironworks - the same drive every run, since every frame
// is 0.02 s of game time - and the loading bay ("Location", the sawmill, with the bay driver
// bringing the loaded train in) and the garage. Each frame is a whole game frame: logic, physics,
// the 3D scene, the interface, the swap and glFinish, so the figure is what the player gets.
// Frame times are collected one by one: fps from the median, and the 10th / 90th percentile as
// the spread. LP_NUM_THREADS defaults to 2 here, like CI.
// The whole process runs on two processors (like CI's machine; the game's thread and llvmpipe's
// two raster threads share them): on a larger machine llvmpipe's threads would otherwise spread
// over every core, which measured up to half again as slow per frame as two pinned cores, from
// the wake-ups and cache traffic between them. HAULROAD_BENCH_CPUS="4,5" picks the two (or
// more); "all" leaves the process where it is.
// HAULROAD_BENCH_SHOTS=DIR keeps each case's last frame, to see what was measured.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/desktop/DesktopBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/UiRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneManager.h"
#include "save/PlayerData.h"
#include "support/LoadedTrain.h"
#include "world/AutoDriver.h"

namespace {
// Two of the processors this process may use, or those HAULROAD_BENCH_CPUS names ("all": no
// change). The threads llvmpipe starts later inherit the set.
void PinToTwoProcessors() {
    const char* asked = std::getenv("HAULROAD_BENCH_CPUS");
    if (asked && std::string(asked) == "all") return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return;
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    int count = 0;
    if (asked) {
        std::stringstream list(asked);
        for (std::string item; std::getline(list, item, ',');) {
            const int cpu = std::atoi(item.c_str());
            if (cpu >= 0 && cpu < CPU_SETSIZE && CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &chosen), ++count;
        }
    } else {
        for (int cpu = 0; cpu < CPU_SETSIZE && count < 2; ++cpu)
            if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &chosen), ++count;
    }
    if (count > 0) sched_setaffinity(0, sizeof(chosen), &chosen);
}

// Before any GL library is loaded: llvmpipe reads its thread count once.
const bool kEnvironment = [] {
    PinToTwoProcessors();
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

constexpr double kFrame = 0.02;

void TearDown() {
    TearDownApp();
    RenderSettings::ResetForTests();
}

enum class Shown { World, Bay, Garage };

void RenderScene(benchmark::State& state, Shown scene, int preset, const char* name) {
    Runtime::Get().ResetForTests();  // before the backend: a reset drops the runtime's hooks
    DesktopOptions options;
    options.width = 1280;
    options.height = 720;
    options.openAudio = false;
    options.fixedFrameDelta = kFrame;
    std::string error;
    auto backend = DesktopBackend::Create(options, &error);
    if (!backend) {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    SetUpApp();
    SelectLoadedTitan();
    switch (scene) {
        case Shown::World:
            PlayerData::general.SetCurrentPosition("garage");
            PlayerData::general.SetCurrentDestination("ironworks");
            PlayerData::point.SetAction(LocationAction::Import);
            AutoDriver::enabledForWorld = true;
            SceneManager::LoadScene("World");
            break;
        case Shown::Bay:
            ArriveAtSawmill();
            SceneManager::LoadScene("Location");
            break;
        case Shown::Garage:
            SceneManager::LoadScene("Garage");
            break;
    }
    // The scene's own settings manager applies the saved preset when it starts: set ours after.
    auto frame = [&] {
        backend->BeginFrame();
        Runtime::Get().Frame(kFrame);
        backend->EndFrame();
        backend->Finish();
    };
    for (int i = 0; i < 5; ++i) frame();
    RenderSettings& settings = RenderSettings::Current();
    settings.SetQualityLevel(preset);
    settings.SetTargetFrameRate(0);
    // Spawn, hitch, settle and get rolling; shader compiles and the static batch before measuring.
    for (int i = 0; i < 150; ++i) frame();

    std::vector<double> millis;
    millis.reserve(4096);
    double triangles = 0.0, shadowTriangles = 0.0;
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        millis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        triangles += static_cast<double>(backend->sceneRenderer().stats().triangles);
        shadowTriangles += static_cast<double>(backend->sceneRenderer().stats().shadowTriangles);
    }
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
    const double frames = static_cast<double>(std::max<size_t>(millis.size(), 1));
    // The processor time of every thread (the game's and the rasterizer's) per frame: on a shared,
    // loaded machine the wall-clock figures swing with the load, this one much less.
    state.counters["cpu_ms"] =
        ((cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6) / frames;
    state.counters["tris"] = triangles / frames;
    state.counters["shadowTris"] = shadowTriangles / frames;
    std::sort(millis.begin(), millis.end());
    auto at = [&](double q) { return millis[static_cast<size_t>(q * static_cast<double>(millis.size() - 1))]; };
    state.counters["fps_median"] = 1000.0 / at(0.5);
    state.counters["fps_p10"] = 1000.0 / at(0.9);  // the slow tenth of the frames
    state.counters["fps_p90"] = 1000.0 / at(0.1);
    state.counters["ms_median"] = at(0.5);
    const auto& stats = backend->sceneRenderer().stats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["shadowDraws"] = stats.shadowDraws;
    state.counters["uiQuads"] = backend->uiRenderer().stats().quads;
    state.counters["uiBatches"] = backend->uiRenderer().stats().batches;
    if (const char* dir = std::getenv("HAULROAD_BENCH_SHOTS"))
        backend->SaveScreenshot(std::string(dir) + "/" + name + ".png");
    TearDown();
    backend.reset();
}
}  // namespace

// 600 frames each: 12 s of game time, the truck well under way and short of the destination.
#define SCENE_CASE(scene, preset, name)                                          \
    BENCHMARK_CAPTURE(RenderScene, name, Shown::scene, preset, #name)            \
        ->Iterations(600)                                                        \
        ->UseRealTime()                                                          \
        ->Unit(benchmark::kMillisecond)
SCENE_CASE(World, 0, WorldLow);
SCENE_CASE(World, 1, WorldMedium);
SCENE_CASE(World, 2, WorldHigh);
SCENE_CASE(Bay, 0, BayLow);
SCENE_CASE(Bay, 1, BayMedium);
SCENE_CASE(Bay, 2, BayHigh);
SCENE_CASE(Garage, 0, GarageLow);
SCENE_CASE(Garage, 1, GarageMedium);
SCENE_CASE(Garage, 2, GarageHigh);
