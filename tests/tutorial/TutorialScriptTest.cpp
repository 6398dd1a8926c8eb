/*
 * Checks the tutorial script's loader from both sides: the shipped script must load and agree with
 * the steps the game itself advances, and damaged copies must be refused with a message that leads
 * to the fault. The damaged copies start from the shipped JSON, so each differs from a valid
 * script only by its own edit. They go to the parser as text under a made-up file name, while the
 * last test writes one to disk and goes through the content loading that the program's start uses.
 */
#include "tutorial/TutorialScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "support/TestRuntime.h"

namespace {

using nlohmann::json;

// Reads the file anew on each call, so a caller may change its copy freely. A missing or malformed
// file makes the parse throw, which fails the test that asked.
json Shipped() {
    std::ifstream in(std::string(HAULROAD_SOURCE_DATA_DIR) + "/tutorial.json");
    return json::parse(in);
}

// The shipped script: the game's fixed action steps are action steps of their scenes, every other
// step a popup with a text, every action step points at something, the last one completes.
TEST(TutorialScriptTest, TheShippedScriptHoldsTheGuidedPath) {
    std::string error;
    const auto steps = TutorialScript::Load(std::string(HAULROAD_SOURCE_DATA_DIR) + "/tutorial.json", &error);
    ASSERT_TRUE(steps) << error;
    // An assertion rather than an expectation, because the reads by number further down, up to
    // step 81, need that many steps to exist.
    ASSERT_GT(steps->size(), 87u);
    size_t actions = 0;
    for (const TutorialStep& s : *steps) {
        if (s.type == StepType::Action) {
            ++actions;
            // Tap and slide work on a named control. The comparison below holds in both
            // directions: these two must have a target, and any other gesture must have none.
            const bool control =
                s.pointer.gesture == PointerGesture::Tap || s.pointer.gesture == PointerGesture::Slide;
            EXPECT_EQ(control, !s.pointer.target.empty()) << s.index;
        } else {
            EXPECT_FALSE(s.text.empty()) << s.index;
        }
    }
    // The equal count, together with the loop below finding an action at every fixed index, rules
    // out an extra action step that nothing in the game would advance.
    EXPECT_EQ(actions, TutorialScript::FixedActionSteps().size());
    for (const auto& f : TutorialScript::FixedActionSteps()) {
        EXPECT_EQ((*steps)[f.index].type, StepType::Action) << f.index;
        EXPECT_EQ((*steps)[f.index].scene, f.scene) << f.index;
    }
    EXPECT_EQ(steps->back().eventName, "tutorial_complete");
    // The slider steps want what the scene scripts accept: 5 at 29, all at 46 and 81, 4 at 64.
    EXPECT_EQ((*steps)[29].pointer.value, 5.0f);
    // A value of -1 is how "all" reads once the script is loaded; a number in the script is kept
    // as it is.
    EXPECT_EQ((*steps)[46].pointer.value, -1.0f);
    EXPECT_EQ((*steps)[64].pointer.value, 4.0f);
    EXPECT_EQ((*steps)[81].pointer.value, -1.0f);
}

// A broken script is refused with the file, the entry and the field named.
TEST(TutorialScriptTest, ABrokenScriptNamesItsEntryAndField) {
    // One way to break the script: a label for the trace, the edit made to a fresh copy, and a
    // part of the message that must appear. The expected text need not be the whole message, so
    // some cases leave out the detail after the field's name.
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* expected;
    };
    // The explicit reference return matters: without it the lambda would return a copy, and the
    // edit would never reach the document.
    const auto last = [](json& doc) -> json& { return doc["steps"].back(); };
    const Case cases[] = {
        {"an index out of place", [](json& d) { d["steps"][3]["index"] = 4; },
         "steps[3]: field \"index\": is 4, not its place 3"},
        {"a fixed action step made a popup",
         [](json& d) {
             // The step is turned into a complete popup, with its pointer removed and a text
             // added, so that the type is the only thing left to refuse.
             d["steps"][29]["type"] = "popup";
             d["steps"][29].erase("pointer");
             d["steps"][29]["text"] = "Slide!";
         },
         "steps[29]: field \"type\": the game advances this step"},
        {"a popup step made an action",
         [](json& d) {
             // The reverse of the case above: the popup's own fields go and a full pointer comes
             // in, so that no missing or stray field can be reported in place of the type.
             d["steps"][0]["type"] = "action";
             d["steps"][0].erase("text");
             d["steps"][0].erase("place");
             d["steps"][0]["pointer"] = {{"gesture", "tap"}, {"target", "purchaseButton"}};
         },
         "steps[0]: field \"type\": nothing in the game advances this step"},
        {"a fixed step in another scene", [](json& d) { d["steps"][29]["scene"] = "Map"; },
         "steps[29]: field \"scene\": the game advances this step in Location"},
        {"an unknown scene", [](json& d) { d["steps"][1]["scene"] = "Harbour"; },
         "steps[1]: field \"scene\""},
        {"a popup without a text", [](json& d) { d["steps"][0].erase("text"); },
         "steps[0]: field \"text\": missing"},
        {"an action without a pointer", [](json& d) { d["steps"][2].erase("pointer"); },
         "steps[2]: field \"pointer\": missing"},
        {"a tap without a target", [](json& d) { d["steps"][2]["pointer"].erase("target"); },
         "steps[2].pointer: field \"target\": missing"},
        {"an unknown gesture", [](json& d) { d["steps"][2]["pointer"]["gesture"] = "swipe"; },
         "steps[2].pointer: field \"gesture\""},
        {"a slide value that is no number", [](json& d) { d["steps"][46]["pointer"]["value"] = "most"; },
         "steps[46].pointer: field \"value\": neither a number nor \"all\""},
        {"a save index past the script", [](json& d) { d["steps"][24]["saveIndex"] = 95; },
         "steps[24]: field \"saveIndex\": past the last step 89"},
        {"a save index past a bay step into the bay", [](json& d) { d["steps"][24]["saveIndex"] = 30; },
         "steps[24]: field \"saveIndex\": resumes at step 30 in Location"},
        {"a save index past the end of its bay visit", [](json& d) { d["steps"][32]["saveIndex"] = 36; },
         "steps[32]: field \"saveIndex\": skips step 35 in Map"},
        {"a save index past a map step", [](json& d) { d["steps"][20]["saveIndex"] = 21; },
         "steps[20]: field \"saveIndex\": past its own step, in a scene a restart shows again"},
        {"a resume step in the bay", [](json& d) { d["steps"][43]["saveIndex"] = 25; },
         "steps[43]: field \"saveIndex\": resumes at step 25 in Location"},
        {"a save index without a quick save", [](json& d) { d["steps"][1]["saveIndex"] = 1; },
         "steps[1]: field \"saveIndex\": given for a step that is not a quick save"},
        {"the last step without the completion", [&](json& d) { last(d)["eventName"] = "the_end"; },
         "field \"eventName\": the last step must be \"tutorial_complete\""},
        {"the completion too early", [](json& d) { d["steps"][5]["eventName"] = "tutorial_complete"; },
         "steps[5]: field \"eventName\": \"tutorial_complete\" marks the last step only"},
        {"a misspelt field", [](json& d) { d["steps"][6]["quickSve"] = true; },
         "steps[6]: field \"quickSve\": not a field of this entry"},
        {"an unclosed tag", [](json& d) { d["steps"][0]["text"] = "Press <b>PLAY</b"; },
         "steps[0]: field \"text\": a tag without its closing"},
        {"a text too long", [](json& d) { d["steps"][0]["text"] = std::string(1001, 'a'); },
         "steps[0]: field \"text\": longer than 1000 characters"},
        {"a tone too low", [](json& d) { d["steps"][0]["soundFrom"] = 50; },
         "steps[0]: field \"soundFrom\": below"},
        {"a script that stops early",
         [](json& d) { d["steps"].erase(d["steps"].begin() + 80, d["steps"].end()); },
         "field \"steps\": ends before step 86"},
        {"too many steps",
         [](json& d) {
             while (d["steps"].size() <= TutorialScript::kMaxSteps) d["steps"].push_back(d["steps"][0]);
         },
         "field \"steps\": more than 400 steps"},
        {"no steps", [](json& d) { d["steps"] = json::array(); }, "field \"steps\": not a non-empty array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded again for every case, so that the edits do not pile up and hide one another.
        json doc = Shipped();
        c.breakIt(doc);
        std::string error;
        EXPECT_FALSE(TutorialScript::Parse(doc.dump(), "data/tutorial.json", &error));
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the name passed to Parse.
        EXPECT_EQ(error.rfind("data/tutorial.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // A field given twice, which the plain parser would take the second of.
    std::string error;
    std::string text = Shipped().dump();
    // The doubled field has to be made in the text, since a json object cannot hold the same key
    // twice. The compact dump writes "index":0 without a space, which is the nine characters
    // replaced here; "saveIndex" does not match because of the opening quote. If the pattern were
    // not found, replace would throw.
    text.replace(text.find("\"index\":0"), 9, "\"index\":0,\"index\":0");
    EXPECT_FALSE(TutorialScript::Parse(text, "data/tutorial.json", &error));
    EXPECT_NE(error.find("given twice"), std::string::npos) << error;
}

// A broken script stops the start: the content check names it.
TEST(TutorialScriptTest, TheStartRefusesABrokenScript) {
    TempDir dir;
    // The other data files are copied unchanged, so the tutorial script is the only reason for the
    // loading to fail.
    for (const char* file : {"catalog.json", "world.json", "bays.json"})
        std::filesystem::copy_file(std::string(HAULROAD_SOURCE_DATA_DIR) + "/" + file, dir.file(file));
    json doc = Shipped();
    doc["steps"][2].erase("pointer");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read below.
    std::ofstream(dir.file("tutorial.json")) << doc.dump(1);
    std::string error;
    EXPECT_FALSE(LoadGameContent(dir.path().string(), &error));
    EXPECT_NE(error.find(dir.file("tutorial.json") + ": steps[2]: field \"pointer\": missing"),
              std::string::npos)
        << error;
}

}  // namespace
