// One physics step of the loading bay's crane at work: the whole rig slewing, its trolley running
// back and forth along the jib, the hook spinning, with a unit of logs caught on the hook, over
// open ground with a few more units lying about. Each iteration is one runtime frame of exactly
// one fixed step: the crane's own step (FixedUpdate), the physics step with its trigger pass,
// and the rope line drawn after it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "content/models/CraneRig.h"
#include "content/templates/Templates.h"
#include "core/events/InputEvents.h"
#include "location/CargoObject.h"
#include "location/CraneController.h"
#include "location/HookController.h"
#include "platform/log/EngineLog.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Runtime.h"

namespace {

constexpr double kStep = 0.02;

struct CraneScene {
    CraneController* crane = nullptr;
    GameObject* root = nullptr;
    long frames = 0;

    CraneScene() {
        EngineLog::SetConsoleEnabled(false);
        Runtime::Get().ResetForTests();
        Physics::ResetForTests();
        GameObject::Create("App")->AddComponent<InputEvents>();
        VehicleTemplates::RegisterCargo();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
        root = CraneRig::Build(nullptr);
        crane = root->GetComponent<CraneController>();
        Frames(50);
        const Vector3 hook = crane->_hook->transform()->position();
        for (int i = 0; i < 6; ++i) {
            // One under the hook, the others on the ring where the hook passes now and then.
            const float a = static_cast<float>(i) * 1.05f;
            const Vector3 at = i == 0 ? Vector3(hook.x, 0.25f, hook.z)
                                      : Vector3(11.0f * std::sin(a), 0.25f, 11.0f * std::cos(a));
            Resources::Instantiate(CargoObject::TemplatePath("Logs"), at)->SetName("Logs");
        }
        Frames(50);
        crane->Lift(-1);
        for (int i = 0; i < 500 && !crane->_hookController->cargo; ++i) Frames(1);
        crane->Lift(0);
        crane->Catch(true);
        crane->Lift(1);
        Frames(60);
        crane->Lift(0);
        crane->Rotate(1);
        crane->RotateHook(1);
        Frames(200);  // under way before measuring
    }
    ~CraneScene() { Runtime::Get().ResetForTests(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The trolley shuttles between the edges of its ring.
            if (frames % 400 == 0) crane->Move(1);
            if (frames % 400 == 200) crane->Move(-1);
            ++frames;
            Runtime::Get().Frame(kStep);
        }
    }
};

void BM_CraneStep(benchmark::State& state) {
    CraneScene scene;
    const long before = Physics::stepCount();
    for (auto _ : state) scene.Frames(1);
    state.counters["steps_per_frame"] =
        static_cast<double>(Physics::stepCount() - before) / static_cast<double>(state.iterations());
    state.counters["held"] = static_cast<double>(scene.crane->Cargoes().size());
    state.counters["rope_err_mm"] =
        std::fabs(scene.crane->_joint->currentDistance() - std::max(0.0f, scene.crane->_hookDistance)) *
        1000.0;
    state.counters["objects"] = Physics::objectCount();
}
BENCHMARK(BM_CraneStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
