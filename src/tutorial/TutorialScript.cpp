/*
 * Loads the tutorial script from JSON and refuses it as a whole when one entry breaks a rule.
 * Get() caches by data directory, Load() reads the file and Parse() checks it in two passes: first
 * each step alone, then the rules that need the full list, such as resume points. A failed check
 * throws a ScriptError from deep inside, and Parse() turns it into an error text and an empty
 * result. The checks mirror what the running tutorial relies on, so a change to the scene scripts'
 * step numbers must be made in FixedActionSteps() too.
 */
#include "tutorial/TutorialScript.h"

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/json/JsonFile.h"

using nlohmann::json;

namespace {

// A type of its own lets Parse() catch refusals of the data without swallowing other runtime
// errors.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads one entry's fields, failing with the file, the entry and the field named, and refusing
// a field it does not know (a misspelt "quickSve" would otherwise be a quick save lost unseen).
class Reader {
public:
    // Checks the shape at once, so a Reader that exists holds an object whose field names are all
    // known. The document must outlive the Reader, which keeps a reference to it and not a copy.
    Reader(std::string file, std::string entry, const json& obj, std::set<std::string> known)
        : file_(std::move(file)), entry_(std::move(entry)), obj_(obj) {
        if (!obj.is_object()) throw ScriptError(file_ + ": " + entry_ + ": not an object");
        for (const auto& [name, value] : obj.items())
            if (!known.count(name)) Fail(name, "not a field of this entry");
    }

    // Does not return, which is why callers can use a value or end a function right after it
    // without a further return.
    [[noreturn]] void Fail(const std::string& field, const std::string& why) const {
        throw ScriptError(file_ + ": " + entry_ + ": field \"" + field + "\": " + why);
    }
    // Null means the field is absent. A field present with the JSON value null is found, and then
    // fails the type check of whoever reads it.
    const json* Find(const std::string& name) const {
        auto it = obj_.find(name);
        return it == obj_.end() ? nullptr : &*it;
    }
    const json& Field(const std::string& name) const {
        const json* v = Find(name);
        if (!v) Fail(name, "missing");
        return *v;
    }
    // Both bounds are allowed values. Without a fallback the field is required; the fallback
    // itself is not checked against the range.
    int Int(const std::string& name, int lo, int hi, std::optional<int> fallback = std::nullopt) const {
        const json* v = Find(name);
        if (!v) {
            if (!fallback) Fail(name, "missing");
            return *fallback;
        }
        if (!v->is_number_integer()) Fail(name, "not a whole number");
        // Compared as a long long before narrowing, so that 5000000000 is refused instead of
        // wrapping into a valid int.
        const auto n = v->get<long long>();
        if (n < lo || n > hi)
            Fail(name, "out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
        return static_cast<int>(n);
    }
    // A missing field gives the fallback here and never fails; a caller that needs the field must
    // ask Field() first.
    float Number(const std::string& name, float lo, float hi, float fallback) const {
        const json* v = Find(name);
        if (!v) return fallback;
        if (!v->is_number() || !std::isfinite(v->get<double>())) Fail(name, "not a number");
        const double d = v->get<double>();
        if (d < lo || d > hi) Fail(name, "out of range");
        return static_cast<float>(d);
    }
    // Absent means false. The numbers 0 and 1 are refused, as is null.
    bool Bool(const std::string& name) const {
        const json* v = Find(name);
        if (!v) return false;
        if (!v->is_boolean()) Fail(name, "not true or false");
        return v->get<bool>();
    }
    // A required text must be present and not empty, while an optional one may be either absent or
    // empty, with the same result. The length is counted in bytes, so an accented letter in UTF-8
    // counts as two or more.
    std::string Text(const std::string& name, size_t maxLength, bool required) const {
        const json* v = Find(name);
        if (!v) {
            if (required) Fail(name, "missing");
            return {};
        }
        if (!v->is_string()) Fail(name, "not a string");
        std::string s = v->get<std::string>();
        if (required && s.empty()) Fail(name, "empty");
        if (s.size() > maxLength) Fail(name, "longer than " + std::to_string(maxLength) + " characters");
        return s;
    }
    const std::string& file() const { return file_; }
    const std::string& entry() const { return entry_; }

private:
    std::string file_, entry_;
    // Refers into the document that Parse() holds for as long as its Readers live.
    const json& obj_;
};

StepScene ReadScene(const Reader& r) {
    const std::string name = r.Text("scene", TutorialScript::kMaxName, true);
    // Compares with StepSceneName(), so the accepted spelling is the one used for the scene check
    // in TutorialManager::ShowStep. Upper and lower case matter.
    for (StepScene s : {StepScene::Garage, StepScene::Map, StepScene::World, StepScene::Location})
        if (name == StepSceneName(s)) return s;
    r.Fail("scene", "\"" + name + "\" is not Garage, Map, World or Location");
}

// A popup types its text out tag by tag: a "<" without its ">" would swallow the rest of the
// text, and a ">" without its "<" shows as a stray character.
void CheckTags(const Reader& r, const std::string& text) {
    // Tags cannot nest and there is no escape: "<b>Go</b>" passes, but "2 < 3" fails as an
    // unclosed tag and "3 > 2" as a stray end.
    bool inTag = false;
    for (char c : text) {
        if (c == '<') {
            if (inTag) r.Fail("text", "a \"<\" inside a tag");
            inTag = true;
        } else if (c == '>') {
            if (!inTag) r.Fail("text", "a \">\" without its \"<\"");
            inTag = false;
        }
    }
    if (inTag) r.Fail("text", "a tag without its closing \">\"");
}

TutorialPointer ReadPointer(const Reader& step) {
    const json& v = step.Field("pointer");
    // The nested entry gets a path such as "steps[7].pointer", so an error leads to the exact
    // place in the file.
    Reader r(step.file(), step.entry() + ".pointer", v, {"target", "gesture", "value", "allow"});
    TutorialPointer p;
    const std::string gesture = r.Text("gesture", TutorialScript::kMaxName, true);
    // The gesture already has a value before the search, so a separate flag has to tell whether a
    // name matched.
    bool known = false;
    for (PointerGesture g :
         {PointerGesture::Tap, PointerGesture::Slide, PointerGesture::Drive, PointerGesture::Wait})
        if (gesture == PointerGestureName(g)) p.gesture = g, known = true;
    if (!known) r.Fail("gesture", "\"" + gesture + "\" is not tap, slide, drive or wait");
    // Tap and slide must name a target; drive and wait may leave it out.
    const bool pointsAtControl = p.gesture == PointerGesture::Tap || p.gesture == PointerGesture::Slide;
    p.target = r.Text("target", TutorialScript::kMaxName, pointsAtControl);
    if (p.gesture == PointerGesture::Slide) {
        const json& value = r.Field("value");
        if (value.is_string()) {
            if (value.get<std::string>() != "all") r.Fail("value", "neither a number nor \"all\"");
            // -1 stands for "all". It cannot clash with a written number, since those start at 0.
            p.value = -1.0f;
        } else {
            p.value = r.Number("value", 0.0f, 10000.0f, 0.0f);
        }
    } else if (r.Find("value")) {
        r.Fail("value", "only a slide has a value");
    }
    // Optional: without it the list stays empty. Each entry must be a non-empty name within the
    // length limit, because a single bad one fails the script.
    if (const json* allow = r.Find("allow")) {
        if (!allow->is_array()) r.Fail("allow", "not an array of control names");
        if (allow->size() > TutorialScript::kMaxAllowed)
            r.Fail("allow", "more than " + std::to_string(TutorialScript::kMaxAllowed) + " controls");
        for (const json& name : *allow) {
            if (!name.is_string() || name.get<std::string>().empty() ||
                name.get<std::string>().size() > TutorialScript::kMaxName)
                r.Fail("allow", "not an array of control names");
            p.allow.push_back(name.get<std::string>());
        }
    }
    return p;
}

// Checks one step without looking at its neighbours. The map holds the steps that the game code
// advances, with the scene where each one happens.
TutorialStep ReadStep(const json& v, size_t i, const std::string& file,
                      const std::map<int, StepScene>& fixed) {
    const Reader r(file, "steps[" + std::to_string(i) + "]", v,
                   {"index", "scene", "type", "quickSave", "saveIndex", "swapButtons", "eventName",
                    "sendEventAtStart", "text", "place", "pointer", "soundFrom", "soundTo"});
    TutorialStep s;
    s.index = r.Int("index", 0, static_cast<int>(TutorialScript::kMaxSteps));
    // The scene scripts test literal step numbers, so a shifted entry would break them silently.
    // If a step is inserted at place 5 without renumbering, the old step 5 now stands at place 6
    // and is refused.
    if (s.index != static_cast<int>(i))
        r.Fail("index", "is " + std::to_string(s.index) + ", not its place " + std::to_string(i));
    s.scene = ReadScene(r);
    const std::string type = r.Text("type", TutorialScript::kMaxName, true);
    if (type == "popup")
        s.type = StepType::Popup;
    else if (type == "action")
        s.type = StepType::Action;
    else
        r.Fail("type", "\"" + type + "\" is not popup or action");

    auto f = fixed.find(s.index);
    // The rule works both ways. Step 7 must be an action in the garage, because the garage's play
    // handler advances it; step 6 is not in the table, so it must be a popup, whose continue
    // button advances it. An action missing from the table would leave the player stuck.
    if (f != fixed.end()) {
        if (s.type != StepType::Action)
            r.Fail("type", "the game advances this step: it must be an action step");
        if (s.scene != f->second)
            r.Fail("scene", std::string("the game advances this step in ") + StepSceneName(f->second));
    } else if (s.type == StepType::Action) {
        r.Fail("type", "nothing in the game advances this step: it must be a popup step");
    }

    s.quickSave = r.Bool("quickSave");
    // A later index is checked against the steps in between once all are read.
    s.saveIndex = r.Int("saveIndex", 0, static_cast<int>(TutorialScript::kMaxSteps), 0);
    // Tests for presence and not for the value, so even a written 0 is refused on a step that does
    // not save.
    if (!s.quickSave && r.Find("saveIndex")) r.Fail("saveIndex", "given for a step that is not a quick save");
    s.swapButtons = r.Bool("swapButtons");
    s.eventName = r.Text("eventName", TutorialScript::kMaxName, false);
    s.sendEventAtStart = r.Bool("sendEventAtStart");
    s.soundFrom = r.Number("soundFrom", 0.0f, TutorialScript::kMaxTone, 0.0f);
    s.soundTo = r.Number("soundTo", 0.0f, TutorialScript::kMaxTone, 0.0f);
    // Zero is the mark for no tone, so it is let through, while a value between zero and the
    // minimum is refused.
    for (auto [name, tone] : {std::pair{"soundFrom", s.soundFrom}, std::pair{"soundTo", s.soundTo}})
        if (tone != 0.0f && tone < TutorialScript::kMinTone)
            r.Fail(name, "below " + std::to_string(static_cast<int>(TutorialScript::kMinTone)) +
                             " Hz (0 for none)");
    // TutorialManager::Sound plays nothing when either tone is zero, so a lone tone would be lost
    // without a word.
    if ((s.soundFrom == 0.0f) != (s.soundTo == 0.0f))
        r.Fail("soundTo", "a sound needs both tones, or neither");

    // From here the two kinds exclude each other's fields, so an entry cannot carry data that its
    // kind would never show.
    if (s.type == StepType::Popup) {
        s.text = r.Text("text", TutorialScript::kMaxText, true);
        CheckTags(r, s.text);
        const std::string place = r.Text("place", TutorialScript::kMaxName, false);
        if (place == "top")
            s.place = PopupPlace::Top;
        else if (place.empty() || place == "middle")
            s.place = PopupPlace::Middle;
        else if (place == "bottom")
            s.place = PopupPlace::Bottom;
        else
            r.Fail("place", "\"" + place + "\" is not top, middle or bottom");
        if (r.Find("pointer")) r.Fail("pointer", "a popup step has no pointer");
        // Unlike the pointer above, this tests the value: a written false is accepted.
        if (s.swapButtons) r.Fail("swapButtons", "a popup step locks no buttons");
    } else {
        if (r.Find("text")) r.Fail("text", "an action step shows a pointer, not a text");
        if (r.Find("place")) r.Fail("place", "an action step shows no popup");
        s.pointer = ReadPointer(r);
    }
    return s;
}

}  // namespace

const std::vector<TutorialScript::FixedStep>& TutorialScript::FixedActionSteps() {
    using S = StepScene;
    // The steps the scene scripts advance, in the order of the guided path. Each loading-bay
    // visit is: loading area, choice popup, automatic loading, slider, begin, complete (a popup
    // step between), close the popup, leave.
    static const std::vector<FixedStep> steps = {
        {2, S::Garage},    {3, S::Garage},    {4, S::Garage},    {5, S::Garage},    {7, S::Garage},
        {11, S::Map},      {13, S::Map},      {19, S::World},    {21, S::Map},      {23, S::Map},
        {25, S::Location}, {26, S::Location}, {27, S::Location}, {29, S::Location}, {30, S::Location},
        {31, S::Location}, {33, S::Location}, {34, S::Location}, {36, S::Map},      {37, S::Map},
        {39, S::World},    {41, S::Map},      {42, S::Map},      {43, S::Location}, {44, S::Location},
        {45, S::Location}, {46, S::Location}, {47, S::Location}, {48, S::Location}, {50, S::Location},
        {51, S::Location}, {53, S::Map},      {55, S::Map},      {56, S::Map},      {60, S::Map},
        {61, S::Location}, {62, S::Location}, {63, S::Location}, {64, S::Location}, {65, S::Location},
        {66, S::Location}, {68, S::Location}, {69, S::Location}, {71, S::Map},      {72, S::Map},
        {74, S::World},    {76, S::Map},      {77, S::Map},      {78, S::Location}, {79, S::Location},
        {80, S::Location}, {81, S::Location}, {82, S::Location}, {83, S::Location}, {85, S::Location},
        {86, S::Location},
    };
    return steps;
}

// The result is either the complete, checked script or nothing; a partly read one is never
// returned. The error pointer may be null, and it is left untouched on success.
std::optional<std::vector<TutorialStep>> TutorialScript::Parse(std::string_view text, const std::string& file,
                                                               std::string* error) {
    json doc;
    std::string parseError;
    if (!JsonFile::Parse(text, "tutorial", &doc, &parseError)) {
        if (error) *error = file + ": " + parseError;
        return std::nullopt;
    }
    try {
        const Reader top(file, "tutorial", doc, {"steps"});
        const json& list = top.Field("steps");
        if (!list.is_array() || list.empty()) top.Fail("steps", "not a non-empty array of steps");
        if (list.size() > kMaxSteps) top.Fail("steps", "more than " + std::to_string(kMaxSteps) + " steps");
        std::map<int, StepScene> fixed;
        for (const FixedStep& f : FixedActionSteps()) fixed[f.index] = f.scene;
        // The highest fixed step is 86 and places count from 0, so the list needs at least 87
        // entries.
        if (list.size() <= static_cast<size_t>(fixed.rbegin()->first))
            top.Fail("steps", "ends before step " + std::to_string(fixed.rbegin()->first) +
                                  ", which the game advances");
        std::vector<TutorialStep> steps;
        for (size_t i = 0; i < list.size(); ++i) steps.push_back(ReadStep(list[i], i, file, fixed));

        // A second pass, because a saveIndex may point forward to steps that the first pass had
        // not read yet.
        for (const TutorialStep& s : steps) {
            // Built again for its error messages. Its field list must match the one in ReadStep,
            // or a field accepted there would be refused here.
            const Reader r(file, "steps[" + std::to_string(s.index) + "]", list[s.index],
                           {"index", "scene", "type", "quickSave", "saveIndex", "swapButtons", "eventName",
                            "sendEventAtStart", "text", "place", "pointer", "soundFrom", "soundTo"});
            const bool last = s.index + 1 == static_cast<int>(steps.size());
            // TutorialManager marks the tutorial complete on showing the step with this event
            // name. Missing at the end, the tutorial would never finish; used earlier, it would
            // cut off the rest.
            if (last && s.eventName != "tutorial_complete")
                r.Fail("eventName", "the last step must be \"tutorial_complete\"");
            if (!last && s.eventName == "tutorial_complete")
                r.Fail("eventName", "\"tutorial_complete\" marks the last step only");
            // A start and the pause menu load the garage or the map: a resume step anywhere else
            // would wait for a scene the player is never led to.
            if (s.quickSave) {
                // Must come before the loop and the lookup below, which use saveIndex to index the
                // list.
                if (s.saveIndex >= static_cast<int>(steps.size()))
                    r.Fail("saveIndex", "past the last step " + std::to_string(steps.size() - 1));
                // A resume index past the step itself skips what is left of a bay visit or a
                // trip, which a restart leaves anyway (it starts on the map): every step in
                // between must be in that scene, and that scene must be neither Garage nor Map.
                if (s.saveIndex > s.index) {
                    if (s.scene == StepScene::Garage || s.scene == StepScene::Map)
                        r.Fail("saveIndex", "past its own step, in a scene a restart shows again");
                    // A save at step 25 that resumes at 35 needs steps 26 to 34 to be in the same
                    // scene as 25. A resume index before the step skips nothing and does not enter
                    // this block.
                    for (int i = s.index + 1; i < s.saveIndex; ++i)
                        if (steps[i].scene != s.scene)
                            r.Fail("saveIndex", "skips step " + std::to_string(i) + " in " +
                                                    StepSceneName(steps[i].scene));
                }
                // Resolves the index as PlayNextStep does when it saves: 0 means the step itself,
                // so a step 19 without saveIndex is judged by its own scene, and with saveIndex 13
                // by that of step 13.
                const TutorialStep& resume = steps[s.saveIndex == 0 ? s.index : s.saveIndex];
                if (resume.scene != StepScene::Garage && resume.scene != StepScene::Map)
                    r.Fail("saveIndex", "resumes at step " + std::to_string(resume.index) + " in " +
                                            StepSceneName(resume.scene) + ", not in Garage or Map");
            }
        }
        return steps;
    } catch (const ScriptError& e) {
        // The message already names the file, entry and field, so it is passed on unchanged.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<std::vector<TutorialStep>> TutorialScript::Load(const std::string& path, std::string* error) {
    // Opened as binary, so the parser gets the bytes as they stand, without line-ending
    // conversion.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The path goes along as the file name that starts each error message.
    return Parse(text.str(), path, error);
}

// Returns the cached script for that directory, loading it on the first call, or null with the
// error filled in. The cache compares the directory as written, so "data" and "data/" are loaded
// separately. The map has no lock, so calls belong on one thread.
const std::vector<TutorialStep>* TutorialScript::Get(const std::string& dataDir, std::string* error) {
    // Never dropped: the sequencer keeps a reference for the whole run.
    static std::map<std::string, std::unique_ptr<std::vector<TutorialStep>>> scripts;
    auto it = scripts.find(dataDir);
    if (it != scripts.end()) return it->second.get();
    auto steps = Load(dataDir + "/tutorial.json", error);
    // A failure is not cached: the next call reads the file again, whereas a loaded script no
    // longer follows changes on disk.
    if (!steps) return nullptr;
    return scripts.emplace(dataDir, std::make_unique<std::vector<TutorialStep>>(std::move(*steps)))
        .first->second.get();
}
