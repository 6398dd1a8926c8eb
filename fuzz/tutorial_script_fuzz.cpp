// libFuzzer target for the tutorial script reader: whatever tutorial.json holds, reading it must
// neither crash nor trip a sanitizer, a refusal says why, and an accepted script keeps the rules
// the sequencer relies on (steps in order from 0, the game's action steps where the scene scripts
// expect them, the completion on the last step, every resume index inside the script).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tutorial/TutorialScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto steps = TutorialScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                             "tutorial.json", &error);
    if (!steps) {
        if (error.rfind("tutorial.json: ", 0) != 0) std::abort();
        return 0;
    }
    if (steps->empty() || steps->size() > TutorialScript::kMaxSteps) std::abort();
    for (size_t i = 0; i < steps->size(); ++i) {
        const TutorialStep& s = (*steps)[i];
        if (s.index != static_cast<int>(i) || s.saveIndex < 0 ||
            s.saveIndex >= static_cast<int>(steps->size()))
            std::abort();
        if (s.type == StepType::Popup && s.text.empty()) std::abort();
    }
    for (const auto& f : TutorialScript::FixedActionSteps())
        if ((*steps)[f.index].type != StepType::Action || (*steps)[f.index].scene != f.scene) std::abort();
    if (steps->back().eventName != "tutorial_complete") std::abort();
    return 0;
}
