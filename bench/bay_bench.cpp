// One loading-bay frame without drawing: the real Location scene of the forest (every variant
// built, the active one shown, the belt, the drop zone, the loading area, the screens) with the
// truck and its timber trailer parked in the loading area by the bay driver, and the crane at
// work: slewing, the trolley shuttling along the jib, the hook spinning, a Log caught on the hook.
// Each frame is 0.02 s of game time, so every frame runs exactly one physics step. The frame
// times are collected one by one and reported as median and spread.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/events/InputEvents.h"
#include "location/BayDriver.h"
#include "location/CargoObject.h"
#include "location/CraneController.h"
#include "location/HookController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneManager.h"
#include "save/PlayerData.h"
#include "support/LoadedTrain.h"
#include "world/AutoDriver.h"

namespace {

constexpr double kFrame = 0.02;

struct Bay {
    CraneController* crane = nullptr;
    long frames = 0;
    bool parked = false;

    explicit Bay(bool craneAtWork) {
        Runtime::Get().ResetForTests();
        SetUpApp();

        PlayerData::general.SetSelectedVehicle("mimas");
        PlayerData::general.SetSelectedTrailer("trailer_timber_hitch_single");
        PlayerData::general.SetCurrentPosition("forest");
        PlayerData::point.SetAction(LocationAction::Purchase);
        PlayerData::point.SetResource(ResourceType::Logs);
        AutoDriver::enabledForWorld = true;
        SceneManager::LoadScene("Location");
        // The driver brings the train into the loading area.
        for (int i = 0; i < 60 * 50 && !parked; ++i) {
            Runtime::Get().Frame(kFrame);
            GameObject* o = GameObject::Find("BayDriver");
            auto* driver = o ? o->GetComponent<BayDriver>() : nullptr;
            parked = driver && driver->phase() == BayDriver::Phase::Parked;
        }
        crane = GameObject::Find("Crane")->GetComponent<CraneController>();
        if (!craneAtWork) return;
        // A Log under the hook, caught, and hoisted well above the train.
        GameObject* log = CargoObject::Spawn("Logs", nullptr);
        log->transform().SetPosition(crane->_hook->transform()->position() - Vector3(0.0f, 0.1f, 0.0f));
        Frames(3);
        InputEvents::current->CraneCatch(true);
        InputEvents::current->CraneLift(1);
        Frames(40);
        InputEvents::current->CraneLift(0);
        InputEvents::current->CraneRotate(1);
        InputEvents::current->CraneRotateHook(1);
        Frames(200);  // under way before measuring
    }
    ~Bay() { TearDownApp(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Frame() {
        // The trolley shuttles between the edges of its ring.
        if (frames % 400 == 0) InputEvents::current->CraneMove(1);
        if (frames % 400 == 200) InputEvents::current->CraneMove(-1);
        ++frames;
        Runtime::Get().Frame(kFrame);
    }
};

void BM_BayFrame(benchmark::State& state) {
    const bool atWork = state.range(0) != 0;
    Bay bay(atWork);
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    const long before = Physics::stepCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (atWork)
            bay.Frame();
        else
            Runtime::Get().Frame(kFrame);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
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
    state.counters["steps_per_frame"] =
        static_cast<double>(Physics::stepCount() - before) / static_cast<double>(state.iterations());
    state.counters["parked"] = bay.parked ? 1 : 0;
    state.counters["held"] = static_cast<double>(bay.crane->Cargoes().size());
    state.counters["physics_objects"] = Physics::objectCount();
}

// 2000 frames: 40 s of game time. Arg 0: the parked train with the crane idle; 1: the crane at work.
BENCHMARK(BM_BayFrame)->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
