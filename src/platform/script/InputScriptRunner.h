#pragma once
#include <functional>
#include <string>

#include "platform/runtime/Math.h"
#include "platform/script/InputScript.h"

class UiControl;

// Plays an InputScript as a player would, one line per frame (waits take their time). Taps go
// through UiInput and its hit test at the centre of the named control, so a control that is
// missing, not interactable or covered (under a popup's panel) stops the run just as it would
// defeat a player. A failed run stops at that line with a message naming the file, the line
// number and the line, logged as an error, and exitStatus() 3.
//
//   InputScriptRunner runner = InputScriptRunner::FromFile(path);
//   runner.SetScreenshot([&](const std::string& f) { return backend.SaveScreenshot(f); });
//   runner.Attach();                       // or call Step() once per frame yourself
//   ... run frames until runner.done() (or the frame limit) ...
//   return runner.exitStatus();
//
// Stepping happens at the end of the frame, after scene loads, so a wait-scene line sees a scene
// the frame it activates and the next line acts on it one frame later. Main thread only.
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

    // Steps itself from an end-of-frame runtime hook until it is done.
    void Attach();
    void Detach();
    // Advances by one frame: continues a wait or a hold, or carries out the next line.
    void Step();

    bool done() const { return finished_ || failed_; }
    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    // 0 while running and after success; 3 (or 2 for an unreadable file) after a failure.
    int exitStatus() const { return exitStatus_; }
    const std::string& error() const { return error_; }
    // Index of the action being carried out (== actions().size() when finished).
    size_t position() const { return next_; }

private:
    InputScriptRunner() = default;
    void Fail(const ScriptAction& action, const std::string& problem);
    void FailWith(int status, std::string message);
    // Finds a control that a tap at `point` reaches; on failure sets the run failed.
    UiControl* Reachable(const ScriptAction& action, Vector2* point);
    void Execute(const ScriptAction& action);
    void ContinueWait();
    static Vector2 ReferenceToScreen(Vector2 reference);

    InputScript script_;
    std::function<bool(const std::string&)> screenshot_;
    size_t next_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    int exitStatus_ = 0;
    std::string error_;
    int hookId_ = 0;

    // The wait in progress (wait, wait-scene, hold).
    enum class Waiting { None, Time, Scene, Hold } waiting_ = Waiting::None;
    double waitStart_ = 0.0;
    int holdPointer_ = 0;
    Vector2 holdPoint_{0.0f};
};
