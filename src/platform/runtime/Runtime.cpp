/*
 * Drives the game frame by frame and tears it down at the end. Frame advances the clock, runs the
 * fixed steps that the accumulated time pays for, then calls the life cycle, the routine scheduler
 * and the scene manager in a set order. Registered hooks run between them, from one list shared by
 * all phases.
 */
#include "platform/runtime/Runtime.h"

#include "platform/runtime/Lifecycle.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"

Runtime& Runtime::Get() {
    static Runtime instance;
    return instance;
}

int Runtime::AddHook(Phase phase, Hook hook) {
    const int id = nextId_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void Runtime::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const Entry& e) { return e.id == id; });
}

bool Runtime::HasHook(int id) const {
    for (const auto& e : hooks_)
        if (e.id == id) return true;
    return false;
}

void Runtime::RunHooks(Phase phase) {
    // The copy lets a hook add or remove hooks while it runs: one removed now still runs in this
    // pass, one added waits for the next.
    const auto snapshot = hooks_;
    for (const auto& e : snapshot)
        if (e.phase == phase) e.hook();
}

void Runtime::Frame(double unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    int steps = 0;
    // At time scale 1 the longest frame, 0.25 s, holds twelve steps of 0.02 s; eight run and Time
    // drops the backlog.
    Time::TakeFixedSteps(kMaxFixedStepsPerFrame, &steps);
    for (int i = 0; i < steps; ++i) {
        Time::SetInFixedStep(true);
        Lifecycle::Get().RunFixedUpdate();
        RunHooks(Phase::FixedStep);
        Time::SetInFixedStep(false);
    }
    Lifecycle::Get().RunUpdate();
    RoutineScheduler::Get().RunRoutinePhase();
    Lifecycle::Get().RunLateUpdate();
    RunHooks(Phase::Render);
    RoutineScheduler::Get().RunEndOfFrame();
    Lifecycle::Get().ProcessDestroyed();
    SceneManager::ProcessPendingLoads();
    RunHooks(Phase::EndOfFrame);
}

void Runtime::Shutdown() {
    SceneManager::UnloadAll();
    Lifecycle::Get().ProcessDestroyed();
    RoutineScheduler::Get().Clear();
}

void Runtime::ResetForTests() {
    SceneManager::ResetForTests();
    Lifecycle::Get().ProcessDestroyed();
    RoutineScheduler::Get().Clear();
    Lifecycle::Get().Reset();
    Resources::Clear();
    // nextId_ keeps counting, so an id from before the reset can't match a later hook.
    hooks_.clear();
    Time::Reset();
}
