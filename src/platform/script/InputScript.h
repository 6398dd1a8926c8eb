#pragma once
#include <string>
#include <string_view>
#include <vector>

// A plain-text script of player actions, one a line:
//   tap NAME                 tap the centre of a control (by name, or a path "Popup/Drive")
//   tap X Y                  tap a point in reference pixels of a 1920x1080 screen, X from the left
//                            and Y from the top, as read off a screenshot
//   hold NAME SECONDS        press a control, keep it down for SECONDS of game time, release
//   slide NAME VALUE         press a slider where it stands for VALUE
//   drag NAME DX DY [S]      press the centre of a control, move by DX, DY screen pixels (DY
//   drag X Y DX DY [S]       downwards) over S seconds of game time (default 0.5), release; or
//                            from the screen point X, Y (pixels from the top-left)
//   wheel NAME STEPS         turn the mouse wheel over a control (STEPS > 0 away from the player)
//   wheel X Y STEPS [SIDE]   ... over a screen point, SIDE notches sideways
//   key NAME                 press and release a key (its bindings act as taps)
//   key-down NAME, key-up NAME   hold a key down, let it go (as a player holds W to drive)
//   pad NAME, pad-down NAME, pad-up NAME   the same for a gamepad button ("a", "dpleft")
//   type TEXT                type text (the debug console's command line reads it)
//   console COMMAND          run a debug console command
//   resize W H               resize the window (headless: the screen the interface lays out for)
//   expect NAME TEXT         the named label shows TEXT (markup and icons aside), else the script fails
//   expect-pref KEY VALUE    the save holds VALUE under KEY, else the script fails
//   wait SECONDS             the next line runs once SECONDS of game time have passed since the
//                            previous line ended
//   wait-frames N            ... once N frames have passed since the previous line ended
//   wait-scene NAME          wait until the scene NAME is loaded (at most kSceneTimeout of game time)
//   shot FILE                save a screenshot
// The lines that make a recording replay exactly (see InputRecorder):
//   frame-time SECONDS       every following frame advances exactly SECONDS
//   frame-times S1 S2 ...    the next frames advance S1, S2, ... (then frame-time applies again)
//   pointer-down ID X Y, pointer-move ID X Y, pointer-up ID X Y, pointer-cancel ID
//                            a finger or the mouse (ID "mouse") at a screen point from the top-left
// Key, button and text arguments may be written in double quotes ("\"" and "\\" inside). Several
// actions on one line, separated by ";", happen in the same frame; only the last may take time.
// frame-time, frame-times and resize lines at the top take effect before the first frame.
// Blank lines and lines starting with "#" are skipped.
struct ScriptAction {
    enum class Kind {
        TapName,
        TapPoint,
        Hold,
        Slide,
        DragName,
        DragPoint,
        WheelName,
        WheelPoint,
        Key,
        KeyDown,
        KeyUp,
        Pad,
        PadDown,
        PadUp,
        Type,
        Console,
        Resize,
        Expect,
        ExpectPref,
        Wait,
        WaitFrames,
        WaitScene,
        Shot,
        FrameTime,
        FrameTimes,
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel
    };
    static constexpr float kDefaultDragSeconds = 0.5f;
    static constexpr int kMousePointer = -1;

    Kind kind = Kind::Wait;
    int line = 0;               // 1-based line number in the file
    std::string text;           // the action as written (trimmed), for messages
    std::string name;           // control, key, button, scene, file or save key
    std::string argument;       // typed text, console command, expected text or value
    double x = 0.0, y = 0.0;    // a point (reference pixels for tap, screen pixels from the top otherwise)
    double dx = 0.0, dy = 0.0;  // drag distance, wheel notches (dy the steps, dx sideways)
    double seconds = 0.0;
    float value = 0.0f;
    int pointer = 0;  // pointer lines: kMousePointer or the finger's number
    int frames = 0;   // wait-frames
    int width = 0, height = 0;
    std::vector<double> deltas;  // frame-times
    bool chained = false;        // the next action belongs to the same line and runs in the same frame

    // Whether the action lasts beyond the frame it starts in.
    bool TakesTime() const;
};

class InputScript {
public:
    // Parses a whole script; on a malformed line returns false with `error` naming the line
    // number and the line.
    static bool Parse(std::string_view text, std::string_view fileName, InputScript* out, std::string* error);

    const std::vector<ScriptAction>& actions() const { return actions_; }
    const std::string& fileName() const { return fileName_; }
    // "<file>:<line>: <text>: <problem>" for an action.
    std::string Message(const ScriptAction& action, std::string_view problem) const;

    // A text argument as the parser reads it back: bare when that is unambiguous, else quoted.
    static std::string Quote(std::string_view text);

private:
    std::vector<ScriptAction> actions_;
    std::string fileName_;
};
