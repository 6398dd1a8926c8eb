#pragma once
#include <functional>
#include <vector>

// One frame of the game, in this order:
//   time → fixed steps (FixedUpdate, then the physics step hooks) → Update → routines →
//   LateUpdate → render hooks → end-of-frame routines → deferred destruction → scene loads →
//   end-of-frame hooks (the store commits here, so a frame's writes are durable when it ends).
// Main thread only.
class Runtime {
public:
    enum class Phase { FixedStep, Render, EndOfFrame };
    using Hook = std::function<void()>;

    static Runtime& Get();

    void Frame(double unscaledDelta);
    int AddHook(Phase phase, Hook hook);
    void RemoveHook(int id);
    // Whether a hook is still registered (ResetForTests drops them all).
    bool HasHook(int id) const;

    // Tears down every scene and routine. The application calls it once at exit.
    void Shutdown();
    // A clean slate for the next test: scenes, templates, routines, time.
    void ResetForTests();

    static constexpr int kMaxFixedStepsPerFrame = 8;

private:
    struct Entry {
        int id;
        Phase phase;
        Hook hook;
    };
    void RunHooks(Phase phase);
    std::vector<Entry> hooks_;
    int nextId_ = 1;
};
