#pragma once
#include <string>
#include <string_view>
#include <vector>

// A plain-text script of player actions, one a line:
//   tap NAME            tap the centre of a control (by name, or a path "Popup/Drive")
//   tap X Y             tap a point in reference pixels of a 1920x1080 screen, X from the left and
//                       Y from the top, as read off a screenshot
//   hold NAME SECONDS   press a control, keep it down for SECONDS of game time, release
//   slide NAME VALUE    press a slider where it stands for VALUE
//   key NAME            press and release a key (its bindings act as taps)
//   wait SECONDS        let SECONDS of game time pass
//   wait-scene NAME     wait until the scene NAME is loaded (at most kSceneTimeout of game time)
//   shot FILE           save a screenshot
// Blank lines and lines starting with "#" are skipped.
struct ScriptAction {
    enum class Kind { TapName, TapPoint, Hold, Slide, Key, Wait, WaitScene, Shot };
    Kind kind = Kind::Wait;
    int line = 0;      // 1-based line number in the file
    std::string text;  // the line as written (trimmed), for messages
    std::string name;  // control, key, scene or file
    float x = 0.0f, y = 0.0f;
    float seconds = 0.0f;
    float value = 0.0f;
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

private:
    std::vector<ScriptAction> actions_;
    std::string fileName_;
};
