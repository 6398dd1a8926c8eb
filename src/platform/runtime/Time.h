#pragma once

// Frame timing. Written by the main loop only; read anywhere on the main thread.
// Game time (time, deltaTime) is scaled by timeScale; a scale of 0 pauses game time, the routines
// that wait on it and the physics step. Unscaled time always advances.
class Time {
public:
    static float deltaTime() { return static_cast<float>(delta_); }
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDelta_); }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static int frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    static constexpr float fixedDeltaTime() { return 0.02f; }
    static bool inFixedTimeStep() { return inFixedStep_; }

    // Main loop only.
    static void BeginFrame(double unscaledDelta);
    static double TakeFixedSteps(int maxSteps, int* steps);
    static void SetInFixedStep(bool v) { inFixedStep_ = v; }
    static void Reset();

private:
    static inline double delta_ = 0.0;
    static inline double time_ = 0.0;
    static inline double unscaledDelta_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline double fixedAccumulator_ = 0.0;
    static inline int frameCount_ = 0;
    static inline float timeScale_ = 1.0f;
    static inline bool inFixedStep_ = false;
};
