#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/runtime/Math.h"
#include "platform/script/InputScript.h"

class UiControl;

// Plays an InputScript as a player would, one line per frame (waits take their time; the actions
// of a line joined by ";" share their frame). Taps go through UiInput and its hit test at the
// centre of the named control, so a control that is missing, not interactable or covered (under a
// popup's panel) stops the run just as it would defeat a player. A failed run stops at that line
// with a message naming the file, the line number and the line, logged as an error, and
// exitStatus() 3.
//
//   InputScriptRunner runner = InputScriptRunner::FromFile(path);
//   runner.SetScreenshot([&](const std::string& f) { return backend.SaveScreenshot(f); });
//   runner.Attach();                       // or call Step() once per frame yourself
//   ... each frame: Runtime::Get().Frame(runner.FrameDelta(backend.FrameDelta())) ...
//   ... until runner.done() (or the frame limit) ...
//   return runner.exitStatus();
//
// Stepping happens at the end of the frame, after scene loads, so a wait-scene line sees a scene
// the frame it activates and the next line acts on it one frame later. Input a script gives at the
// end of frame N is what a player's input between frames N and N + 1 is; that is what lets an
// InputRecorder's recording replay exactly. Main thread only.
class InputScriptRunner {
public:
    static constexpr float kSceneTimeout = 60.0f;  // seconds of game time for wait-scene
    static constexpr int kExitFailed = 3;
    static constexpr int kExitUnreadable = 2;  // the file named by the flag cannot be read

    // A runner that has already failed when the file cannot be read or parsed.
    static InputScriptRunner FromFile(const std::string& path);
    static InputScriptRunner FromText(std::string_view text, std::string_view fileName = "script");
    explicit InputScriptRunner(InputScript script);
    InputScriptRunner(InputScriptRunner&& other) noexcept;
    InputScriptRunner& operator=(InputScriptRunner&&) = delete;
    InputScriptRunner(const InputScriptRunner&) = delete;
    ~InputScriptRunner();

    // Saves a screenshot to the file; false if none was written (that stops the run). Without a
    // callback (headless) "shot" lines are skipped with a warning.
    void SetScreenshot(std::function<bool(const std::string&)> callback) {
        screenshot_ = std::move(callback);
    }
    // Resizes the window for "resize" lines; without one (headless) only the interface's screen
    // size changes.
    void SetResize(std::function<void(int, int)> callback) { resize_ = std::move(callback); }

    // Steps itself from an end-of-frame runtime hook until it is done. Carries out the frame-time
    // and resize lines at the top at once, so they hold from the first frame.
    void Attach();
    void Detach();
    // Advances by one frame: continues a wait, a hold or a drag, or carries out the next line.
    void Step();
    // The length of the next frame: what frame-time and frame-times lines ask for, else `fallback`
    // (the backend's). Call it once before every frame.
    double FrameDelta(double fallback);

    bool done() const { return finished_ || failed_; }
    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    // 0 while running and after success; 3 (or 2 for an unreadable file) after a failure.
    int exitStatus() const { return exitStatus_; }
    const std::string& error() const { return error_; }
    // Index of the action being carried out (== actions().size() when finished).
    size_t position() const { return next_; }
    // The action being carried out, or null when finished.
    const ScriptAction* current() const;
    // "<file>:<line>: <text>" of the action being carried out.
    std::string Where() const;

private:
    InputScriptRunner() = default;
    void Fail(const ScriptAction& action, const std::string& problem);
    void FailWith(int status, std::string message);
    // Finds a control that a tap at `point` reaches; on failure sets the run failed.
    UiControl* Reachable(const ScriptAction& action, Vector2* point);
    void Execute(const ScriptAction& action);
    void ExecutePointer(const ScriptAction& action);
    void CheckLabel(const ScriptAction& action);
    void CheckPref(const ScriptAction& action);
    // Continues the action in progress; true once it is over.
    bool ContinueWait();
    void Complete();
    void ReleaseHeldPointer();
    static Vector2 ReferenceToScreen(Vector2 reference);
    static Vector2 FromTopLeft(double x, double y);

    InputScript script_;
    std::function<bool(const std::string&)> screenshot_;
    std::function<void(int, int)> resize_;
    size_t next_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    int exitStatus_ = 0;
    std::string error_;
    int hookId_ = 0;

    // Frames stepped, and the game time and step at which the previous line ended.
    long steps_ = 0;
    double lineEndTime_ = 0.0;
    long lineEndStep_ = 0;
    std::optional<double> frameTime_;
    std::deque<double> frameTimes_;
    // Pointer lines: the script's pointer numbers and the live ids they were given.
    std::map<int, int> pointers_;

    // The action in progress (wait, wait-frames, wait-scene, hold, drag).
    enum class Waiting { None, Time, Frames, Scene, Hold, Drag } waiting_ = Waiting::None;
    double waitStart_ = 0.0;
    int holdPointer_ = 0;
    Vector2 holdPoint_{0.0f};
    Vector2 dragFrom_{0.0f};
    Vector2 dragBy_{0.0f};
};
