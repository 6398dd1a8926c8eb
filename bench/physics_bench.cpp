// One physics step of the driving scene: a truck pulling three loaded trailers (30 cargo units on
// the beds, each bed with its trigger volume), 30 trigger volumes along the road, the ground and
// 200 static buildings. The train drives a wide circle at about 10 m/s while it is measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "../tests/platform/physics/TruckRig.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Runtime.h"

using namespace physics_test;

namespace {

struct DrivingScene {
    TruckRig rig;

    explicit DrivingScene(int triggers = 30) {
        Runtime::Get().ResetForTests();
        Ground(3000.0f);
        for (int i = 0; i < 200; ++i) {
            GameObject* b = GameObject::Create("Building");
            const float angle = static_cast<float>(i) * 0.0314159f;
            const float radius = (i % 2) ? 150.0f : 200.0f;  // clear of the train's circle
            b->transform().SetPosition({radius * std::cos(angle), 4.0f, radius * std::sin(angle)});
            b->AddComponent<BoxCollider>()->SetSize({6.0f, 8.0f, 6.0f});
        }
        for (int i = 0; i < triggers; ++i) {
            // On the circle the train drives (about 50 m around (50, 0, 0)).
            const float angle = static_cast<float>(i) * 0.2094f;
            Trigger("Point", {50.0f - 50.0f * std::cos(angle), 2.0f, 50.0f * std::sin(angle)},
                    {8.0f, 4.0f, 8.0f});
        }
        rig = MakeTruckRig(3, 10);
        for (int i = 0; i < 3; ++i) Runtime::Get().Frame(1.0 / 60.0);
        rig.HitchAll();
        rig.truck->transmission().Shift(1);
        // Get going before measuring: a moving train, cargo awake, triggers passing.
        for (int i = 0; i < 600; ++i) Drive();
    }
    ~DrivingScene() { Runtime::Get().ResetForTests(); }

    void Drive() {
        VehicleInput& in = rig.truck->input();
        in.SetThrottle(rig.truck->speed() < 10.0f ? 0.7f : 0.0f);
        in.SetSteering(0.15f);
        Physics::StepOnce();
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    DrivingScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Drive();
    state.counters["objects"] = Physics::objectCount();
    state.counters["speed_mps"] = scene.rig.truck->speed();
    state.counters["worst_hitch_mm"] = scene.rig.WorstSeparation() * 1000.0f;
}
BENCHMARK(BM_PhysicsStep)
    ->Arg(30)
    ->Arg(0)
    ->ArgName("triggers")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same step timed one by one, for the spread a frame sees.
void BM_PhysicsStepSpread(benchmark::State& state) {
    DrivingScene scene;
    std::vector<double> us;
    for (auto _ : state) {
        us.clear();
        for (int i = 0; i < 2000; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            scene.Drive();
            us.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[static_cast<size_t>(q * static_cast<double>(us.size() - 1))]; };
    state.counters["p05_us"] = at(0.05);
    state.counters["median_us"] = at(0.5);
    state.counters["p95_us"] = at(0.95);
    state.counters["max_us"] = us.back();
}
BENCHMARK(BM_PhysicsStepSpread)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
