#pragma once
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Ref.h"
#include "platform/ui/UiInput.h"

class Slider;

// Writes everything the player does as an input script that replays the run exactly: every input
// that reaches the interface (pointers at their exact screen points, the wheel, keys, gamepad
// buttons, typed text), the window's size, and the length of every frame, each in the frame it
// happened in, with the waits between them in game time. Played with --script on a copy of the
// save the run started from, the replay takes the same frames with the same input and ends with
// the same save.
//
// Input that arrives between frames N and N + 1 is written as one line (its actions joined by
// ";") that a replay carries out at the end of frame N, which is the same moment for the game.
// A line is written once the next one is known, because it carries the frame times up to it.
// Above it a comment says what a finger or the mouse did, in the script's own words ("tap
// purchaseButton", "drag on mapView by 0, -400"), for the people who read a bug report.
// Input before the first frame is written with the first frame's. Main thread only.
//
//   auto recorder = InputRecorder::Open(path, "started with --scene Map", &error);
//   ... before every frame: recorder->BeginFrame(delta); Runtime::Get().Frame(delta); ...
//   recorder->Finish();
class InputRecorder {
public:
    // Null with `error` set if the file cannot be written. `note` goes into the header comment.
    static std::unique_ptr<InputRecorder> Open(const std::string& path, const std::string& note,
                                               std::string* error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Before each frame, with the delta that frame advances.
    void BeginFrame(double delta);
    // An action that is no input, in the frame it happens (a console command run at start).
    void AddAction(const std::string& action);
    // Writes the rest, up to the end of the last frame; false if the file could not be written.
    bool Finish();
    const std::string& path() const { return path_; }

    // Number text that reads back as the very same double.
    static std::string Number(double v);

private:
    InputRecorder() = default;
    void OnInput(const UiInput::Input& input);
    void Add(std::string action);
    void CheckScreen();
    void FlushUpTo(long boundary);
    std::string FrameTimesFor(const std::vector<double>& deltas);
    void WriteLine(const std::string& line);
    std::string Point(Vector2 screen) const;
    static std::string PointerName(int id);

    std::ofstream out_;
    std::string path_;
    bool finished_ = false;
    long frames_ = 0;           // frames begun so far
    long pendingBoundary_ = 0;  // the frame after which the pending actions happened
    std::vector<std::string> pending_;
    std::vector<std::string> early_;  // input before the first frame
    // What each pointer that is down went down on, for the comments.
    struct Press {
        std::string target;      // what a tap there presses
        std::string dragTarget;  // what a drag from there moves
        Vector2 from{0.0f};
        double time = 0.0;
        Ref<Slider> slider;
    };
    std::map<int, Press> presses_;
    std::vector<std::function<std::string()>> notes_;  // comments above the pending line
    void Note(int pointer, Vector2 at);
    void WriteNotes();
    double pendingTime_ = 0.0;                    // game time at the end of that frame
    std::vector<double> gapDeltas_;               // the frames since then
    double timeMinus1_ = 0.0, timeMinus2_ = 0.0;  // game time at the end of the last two frames
    std::optional<double> frameTime_;
    int screenW_ = 0, screenH_ = 0;
};
