#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tutorial/TutorialStep.h"

// The tutorial's step script (data/tutorial.json), read and checked once per run.
//
// The file is an object {"steps": [...]} with one entry per step, in order from index 0. The
// action steps are the ones the scene scripts advance (TutorialGarageLogic and the others): their
// indices and scenes are fixed by the game and checked here, and every other index is a popup
// step that the player dismisses. A refusal names the file, the entry and the field:
//   data/tutorial.json: steps[29]: field "pointer": missing (an action step needs one)
// Main thread or any thread for Parse and Load; Get keeps what it read, main thread only.
class TutorialScript {
public:
    // Upper bounds that keep a slip of the keyboard from growing without end.
    static constexpr size_t kMaxSteps = 400;
    static constexpr size_t kMaxText = 1000;   // characters of a popup's text
    static constexpr size_t kMaxName = 100;    // an event name, a control name
    static constexpr size_t kMaxAllowed = 16;  // extra controls of one action step
    static constexpr float kMinTone = 100.0f;  // Hz; 0 means no sound
    static constexpr float kMaxTone = 4000.0f;

    // The action steps of the game's own scene scripts: index and scene, in index order.
    struct FixedStep {
        int index;
        StepScene scene;
    };
    static const std::vector<FixedStep>& FixedActionSteps();

    // `file` names the text in messages. On failure returns nullopt and sets `error`.
    static std::optional<std::vector<TutorialStep>> Parse(std::string_view text, const std::string& file,
                                                          std::string* error);
    static std::optional<std::vector<TutorialStep>> Load(const std::string& path, std::string* error);

    // The script of a data folder (dataDir + "/tutorial.json"), read on the first call and kept.
    static const std::vector<TutorialStep>* Get(const std::string& dataDir, std::string* error = nullptr);
};
