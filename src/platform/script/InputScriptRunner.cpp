/*
 * Turns parsed script actions into pointer, key, wheel and gamepad input, checks of labels and
 * saved values, screenshots and frame lengths. Step either lets ContinueWait advance the action in
 * progress or passes the actions of one line to Execute; Complete then moves next_ on and stamps
 * the time and step from which later waits count. An action that can outlast its frame only
 * presses or notes its start in Execute and sets waiting_, and ContinueWait ends it. Failures end
 * in FailWith, after which done() is true and Step does nothing. FrameDelta works apart from
 * stepping and hands the frame loop the lengths the script asked for.
 */
#include "platform/script/InputScriptRunner.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/console/DebugConsole.h"
#include "platform/log/EngineLog.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiPress.h"
#include "platform/ui/UiScreen.h"

namespace {
// Ten deltas of 0.1 add up to 0.9999999999999999, so without this slack a wait of 1 s would end a
// frame late.
constexpr double kTimeEpsilon = 1e-6;  // frame deltas add up with rounding

using Kind = ScriptAction::Kind;

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Strips blanks at both ends only: "  12 \n" has its first kept character at 2 and its last at 3,
// so 3 - 2 + 1 = 2 characters remain. Text of nothing but blanks gives an empty string.
std::string Trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Without a precision, to_chars writes the shortest text that reads back as the same float, so
// 0.1f shows as "0.1" and not as a long tail of digits. 32 characters hold any float written this
// way.
std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

// Lines that set the run up rather than act in it.
bool IsSetup(Kind kind) {
    return kind == Kind::FrameTime || kind == Kind::FrameTimes || kind == Kind::Resize;
}
}  // namespace

InputScriptRunner InputScriptRunner::FromFile(const std::string& path) {
    std::error_code ec;
    // Tested before opening, because on some platforms a folder opens as a stream and fails only
    // when read. The error_code form does not throw; a missing path gives false here and is caught
    // by the open test below.
    if (std::filesystem::is_directory(path, ec)) {
        InputScriptRunner r;
        r.FailWith(kExitUnreadable, "the input script " + Quote(path) + " is a folder, not a file");
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        InputScriptRunner r;
        r.FailWith(kExitUnreadable, "cannot read the input script " + Quote(path));
        return r;
    }
    std::stringstream text;
    // An empty file sets the fail bit on text, not on in, so it goes on to FromText as an empty
    // script text.
    text << in.rdbuf();
    if (in.bad()) {
        InputScriptRunner r;
        r.FailWith(kExitUnreadable, "cannot read the input script " + Quote(path));
        return r;
    }
    return FromText(text.str(), path);
}

// A parse error ends with status 3, which leaves 2 for files that cannot be read. The parser's
// message is passed on unchanged.
InputScriptRunner InputScriptRunner::FromText(std::string_view text, std::string_view fileName) {
    InputScript script;
    std::string error;
    if (!InputScript::Parse(text, fileName, &script, &error)) {
        InputScriptRunner r;
        r.FailWith(kExitFailed, error);
        return r;
    }
    return InputScriptRunner(std::move(script));
}

InputScriptRunner::InputScriptRunner(InputScript script) : script_(std::move(script)) {
    // A script without actions is done before any Attach or Step, so a loop that tests done()
    // first runs no frame.
    if (script_.actions().empty()) finished_ = true;
}

// hookId_ is left out on purpose of the list: it keeps its default 0, so Attach on the new runner
// does not return early. A new member has to be added here by hand, or it silently falls back to
// its default on a move.
InputScriptRunner::InputScriptRunner(InputScriptRunner&& o) noexcept
    : script_(std::move(o.script_)),
      screenshot_(std::move(o.screenshot_)),
      resize_(std::move(o.resize_)),
      next_(o.next_),
      finished_(o.finished_),
      failed_(o.failed_),
      exitStatus_(o.exitStatus_),
      error_(std::move(o.error_)),
      steps_(o.steps_),
      lineEndTime_(o.lineEndTime_),
      lineEndStep_(o.lineEndStep_),
      frameTime_(o.frameTime_),
      frameTimes_(std::move(o.frameTimes_)),
      pointers_(std::move(o.pointers_)),
      waiting_(o.waiting_),
      waitStart_(o.waitStart_),
      holdPointer_(o.holdPointer_),
      holdPoint_(o.holdPoint_),
      dragFrom_(o.dragFrom_),
      dragBy_(o.dragBy_) {
    // A hook captures `this`; a moved runner must be attached again.
    o.Detach();
}

// The hook holds a bare pointer to this runner, so it must be gone before the members are.
InputScriptRunner::~InputScriptRunner() {
    Detach();
}

void InputScriptRunner::Attach() {
    if (hookId_) return;
    // A wait on the first acting line counts from attaching, not from game time 0.
    lineEndTime_ = Time::timeAsDouble();
    lineEndStep_ = steps_;
    // Set-up lines at the top hold from the first frame; a line that also acts waits for its frame.
    while (!done() && next_ < script_.actions().size()) {
        // chained means the next action belongs to the same line, so end stops at the line's last
        // action: for three joined actions starting at index 4 it reaches 6, and next_ becomes 7.
        // This relies on the script's last action not being chained.
        size_t end = next_;
        while (script_.actions()[end].chained) ++end;
        bool setup = true;
        // One acting action is enough to hold back the whole line, since its actions must share a
        // frame and keep their order.
        for (size_t i = next_; i <= end; ++i) setup = setup && IsSetup(script_.actions()[i].kind);
        if (!setup) break;
        for (size_t i = next_; i <= end && !failed_; ++i) Execute(script_.actions()[i]);
        next_ = end + 1;
    }
    // A script of set-up lines alone finishes here, without a single step.
    if (!failed_ && next_ >= script_.actions().size()) finished_ = true;
    hookId_ = Runtime::Get().AddHook(Runtime::Phase::EndOfFrame, [this] {
        if (!done()) Step();
    });
}

// Id 0 stands for "not attached", so calling this twice, or without Attach, does nothing.
void InputScriptRunner::Detach() {
    if (hookId_) Runtime::Get().RemoveHook(hookId_);
    hookId_ = 0;
}

// Queued lengths come first, then the fixed one, then the fallback. With 0.016 and 0.017 queued
// over a frame time of 0.02, calls return 0.016, 0.017, 0.02, 0.02 and so on. Each call uses up an
// entry, so an extra call would shift all later frames of a replay.
double InputScriptRunner::FrameDelta(double fallback) {
    if (!frameTimes_.empty()) {
        const double d = frameTimes_.front();
        frameTimes_.pop_front();
        return d;
    }
    return frameTime_.value_or(fallback);
}

const ScriptAction* InputScriptRunner::current() const {
    return next_ < script_.actions().size() ? &script_.actions()[next_] : nullptr;
}

std::string InputScriptRunner::Where() const {
    const ScriptAction* a = current();
    if (!a) return script_.fileName() + ": the end";
    return script_.fileName() + ":" + std::to_string(a->line) + ": " + a->text;
}

// Touches no input, so FromFile and FromText can use it before anything runs. A failure during a
// hold or drag must go through Fail, which lifts the pointer first.
void InputScriptRunner::FailWith(int status, std::string message) {
    failed_ = true;
    exitStatus_ = status;
    error_ = std::move(message);
    EngineLog::Write(LogSeverity::Error, "[InputScript]: " + error_);
}

// Hold and Drag are the two states that own a pressed pointer; it is lifted where it was last
// moved to.
void InputScriptRunner::ReleaseHeldPointer() {
    if (waiting_ == Waiting::Hold || waiting_ == Waiting::Drag)
        UiInput::Current().PointerUp(holdPointer_, holdPoint_);
}

void InputScriptRunner::Fail(const ScriptAction& action, const std::string& problem) {
    // A finger held by a failed hold or drag must not stay down.
    ReleaseHeldPointer();
    // Cleared only after the release, which reads waiting_ to learn whether a pointer is down.
    waiting_ = Waiting::None;
    FailWith(kExitFailed, script_.Message(action, problem));
}

// Scales from the default screen size to the current one. If the default were 1920 by 1080 and the
// screen 960 by 540, (480, 270) would flip to (480, 810) and scale to (240, 405).
Vector2 InputScriptRunner::ReferenceToScreen(Vector2 reference) {
    // Script positions are read off screenshots (y from the top); screen positions run upwards.
    const Vector2 fromBottom(reference.x, static_cast<float>(UiScreen::kDefaultHeight) - reference.y);
    return fromBottom * UiScreen::size() /
           Vector2(static_cast<float>(UiScreen::kDefaultWidth), static_cast<float>(UiScreen::kDefaultHeight));
}

// Only flips y and does not scale, so these points are in units of the current screen, unlike
// those of ReferenceToScreen. At height 1080, y = 100 becomes 980.
Vector2 InputScriptRunner::FromTopLeft(double x, double y) {
    // In double, so a recorded point (written as height - y) comes back as the very same float.
    return Vector2(static_cast<float>(x), static_cast<float>(static_cast<double>(UiScreen::height()) - y));
}

// A null result means Fail has already run, so callers just return and must not use the point.
UiControl* InputScriptRunner::Reachable(const ScriptAction& action, Vector2* point) {
    const UiPress::Aim aim = action.kind == Kind::Slide       ? UiPress::Aim::SliderValue
                             : action.kind == Kind::WheelName ? UiPress::Aim::Wheel
                                                              : UiPress::Aim::Centre;
    std::string problem;
    UiControl* control = UiPress::Find(action.name, point, &problem, aim, action.value);
    if (!control) Fail(action, problem);
    return control;
}

// False means either "not over yet" or "failed just now" (a scene that timed out), which is why
// Step also tests failed_.
bool InputScriptRunner::ContinueWait() {
    const ScriptAction& action = script_.actions()[next_];
    const double now = Time::timeAsDouble();
    const double elapsed = now - waitStart_;
    switch (waiting_) {
        case Waiting::None:
            return true;
        case Waiting::Time:
            return elapsed + kTimeEpsilon >= action.seconds;
        case Waiting::Frames:
            // Counted from the step that ended the previous action. If that was step 5, a wait of
            // 1 frame starts in step 6, is over at once as 6 - 5 = 1, and the next line acts in
            // step 7.
            return steps_ - lineEndStep_ >= action.frames;
        case Waiting::Hold:
            if (elapsed + kTimeEpsilon < action.seconds) return false;
            UiInput::Current().PointerUp(holdPointer_, holdPoint_);
            return true;
        case Waiting::Drag: {
            // Deciding this first makes the last move land exactly on the end point and keeps a
            // drag of 0 s from dividing by zero. Halfway, 0.25 s into a 0.5 s drag by 100, f is
            // 0.5 and the pointer is 50 along.
            const bool over = elapsed + kTimeEpsilon >= action.seconds;
            const float f = over ? 1.0f : static_cast<float>(elapsed / action.seconds);
            holdPoint_ = dragFrom_ + dragBy_ * f;
            UiInput::Current().PointerMove(holdPointer_, holdPoint_);
            // Lifted after the move, so the release happens at the end point.
            if (over) UiInput::Current().PointerUp(holdPointer_, holdPoint_);
            return over;
        }
        case Waiting::Scene: {
            // The persistent scene does not count even if its name matches. The search comes
            // before the time limit, so a scene that appears on the very last frame still passes.
            for (Scene* s : SceneManager::loadedScenes())
                if (s != SceneManager::persistentScene() && s->name() == action.name)
                    return true;  // the next line acts one frame later, once the scene has started
            if (elapsed + kTimeEpsilon >= kSceneTimeout)
                Fail(action, "the scene " + Quote(action.name) + " was not loaded within " +
                                 std::to_string(static_cast<int>(kSceneTimeout)) + " s of game time");
            return false;
        }
    }
    return true;
}

// Runs for each action, not each line, so a wait joined behind another action counts from that
// action, in the same frame.
void InputScriptRunner::Complete() {
    waiting_ = Waiting::None;
    ++next_;
    lineEndTime_ = Time::timeAsDouble();
    lineEndStep_ = steps_;
}

void InputScriptRunner::Step() {
    if (done()) return;
    ++steps_;
    if (waiting_ != Waiting::None) {
        // Nothing else runs in the step that ends a wait. Actions joined behind it start in the
        // next step.
        if (ContinueWait() && !failed_) Complete();
    } else {
        // One line: its actions one after another, in this frame.
        while (!failed_ && next_ < script_.actions().size()) {
            const ScriptAction& action = script_.actions()[next_];
            Execute(action);
            // next_ stays on the failed action, so current() and Where() still name it.
            if (failed_) return;
            if (waiting_ != Waiting::None) {
                // It may already be over (a wait whose time has passed since the previous line).
                if (ContinueWait() && !failed_) Complete();
                break;
            }
            Complete();
            // action still refers to the one just carried out, although Complete has already moved
            // next_ on.
            if (!action.chained) break;
        }
    }
    // Set in the same step as the last action, so no empty frame follows before done() turns true.
    if (!failed_ && next_ >= script_.actions().size()) finished_ = true;
}

void InputScriptRunner::CheckLabel(const ScriptAction& action) {
    GameObject* object = UiFind::Control(action.name);
    if (!object) {
        Fail(action, "no active label named " + Quote(action.name));
        return;
    }
    auto* label = object->GetComponent<Label>();
    // Lets a control that is not a label itself, but keeps its caption in a child called "Text",
    // be checked by its own name.
    if (!label)
        if (GameObject* text = object->FindChild("Text")) label = text->GetComponent<Label>();
    if (!label) {
        Fail(action, Quote(object->path()) + " is not a label");
        return;
    }
    // Blanks at the ends are ignored on both sides; case and inner spacing must match.
    const std::string shown = Trimmed(label->visibleText());
    if (shown != Trimmed(action.argument))
        Fail(action, "the label " + Quote(object->path()) + " shows " + Quote(shown) + ", not " +
                         Quote(Trimmed(action.argument)));
}

void InputScriptRunner::CheckPref(const ScriptAction& action) {
    // HasCurrent is asked first so that Current is not called without a store. A store of another
    // type fails like a missing one, because the values are read through the memory store's own
    // map.
    auto* store =
        KeyValueStore::HasCurrent() ? dynamic_cast<MemoryKeyValueStore*>(&KeyValueStore::Current()) : nullptr;
    if (!store) {
        Fail(action, "there is no save to look into");
        return;
    }
    const auto it = store->values().find(action.name);
    if (it == store->values().end()) {
        Fail(action, "the save holds no value under " + Quote(action.name));
        return;
    }
    std::string held;
    bool same = false;
    // Whole numbers are compared as text, so "7" matches 7 but "07" and "+7" do not.
    if (const int* i = std::get_if<int>(&it->second)) {
        held = std::to_string(*i);
        same = held == action.argument;
    } else if (const float* f = std::get_if<float>(&it->second)) {
        held = FloatText(*f);
        char* end = nullptr;
        // Floats are compared as numbers, so "0.50" matches 0.5. The end pointer must reach the
        // end of the text, which turns down "0.5x"; empty text needs its own test because there
        // the end pointer equals the start.
        const float expected = std::strtof(action.argument.c_str(), &end);
        same = !action.argument.empty() && end == action.argument.c_str() + action.argument.size() &&
               expected == *f;
    } else {
        held = std::get<std::string>(it->second);
        same = held == action.argument;
    }
    if (!same)
        Fail(action, "the save holds " + Quote(held) + " under " + Quote(action.name) + ", not " +
                         Quote(action.argument));
}

void InputScriptRunner::ExecutePointer(const ScriptAction& action) {
    UiInput& input = UiInput::Current();
    int id = action.pointer == ScriptAction::kMousePointer ? UiInput::kMouse : action.pointer;
    // Only a press allots an id. Later moves and the release look it up by the script's number, so
    // they follow the same live pointer even when the two numbers differ.
    if (action.kind == Kind::PointerDown && id >= UiInput::kSyntheticBase) {
        // Presses a script or a key made in the recorded run get fresh ids in the same order.
        pointers_[action.pointer] = input.NewSyntheticId();
    }
    if (auto it = pointers_.find(action.pointer); it != pointers_.end()) id = it->second;
    const Vector2 point = FromTopLeft(action.x, action.y);
    switch (action.kind) {
        case Kind::PointerDown:
            input.PointerDown(id, point);
            break;
        case Kind::PointerMove:
            // A mouse with no button down only hovers; any other move belongs to a press.
            if (id == UiInput::kMouse && !input.IsPointerDown(id))
                input.MouseMove(point);
            else
                input.PointerMove(id, point);
            break;
        case Kind::PointerUp:
            input.PointerUp(id, point);
            // Erased by the script's number, the map's key, and not by the live id. A later press
            // with that number then starts afresh.
            pointers_.erase(action.pointer);
            break;
        // Execute sends only the four pointer kinds here, so this is PointerCancel.
        default:
            input.PointerCancel(id);
            pointers_.erase(action.pointer);
            break;
    }
}

void InputScriptRunner::Execute(const ScriptAction& action) {
    // Written before the action runs, so it stands in the log ahead of anything the action itself
    // causes. Pointer moves are left out, as a recording can hold a great many.
    if (!IsSetup(action.kind) && action.kind != Kind::PointerMove)
        EngineLog::Write(LogSeverity::Info,
                         "[InputScript]: line " + std::to_string(action.line) + ": " + action.text);
    UiInput& input = UiInput::Current();
    switch (action.kind) {
        case Kind::TapName:
        case Kind::Slide: {
            Vector2 point;
            UiControl* control = Reachable(action, &point);
            if (!control) return;
            // Checked before the tap, so a control of the wrong type is never pressed. A slide is
            // one tap at the spot Reachable worked out for the value, not a drag of the handle.
            if (action.kind == Kind::Slide && !dynamic_cast<Slider*>(control)) {
                Fail(action, Quote(control->gameObject()->path()) + " is not a slider");
                return;
            }
            UiPress::TapAt(point);
            return;
        }
        case Kind::TapPoint: {
            const Vector2 point = ReferenceToScreen(Vector2(action.x, action.y));
            // A fresh id keeps this tap apart from any pointer a script line still holds down.
            const int id = input.NewSyntheticId();
            input.PointerDown(id, point);
            input.PointerUp(id, point);
            return;
        }
        case Kind::Hold: {
            Vector2 point;
            if (!Reachable(action, &point)) return;
            holdPointer_ = input.NewSyntheticId();
            holdPoint_ = point;
            input.PointerDown(holdPointer_, point);
            // From here on the pointer belongs to the wait: ContinueWait lifts it, or Fail does.
            waiting_ = Waiting::Hold;
            waitStart_ = Time::timeAsDouble();
            return;
        }
        case Kind::DragName:
        case Kind::DragPoint: {
            Vector2 point = FromTopLeft(action.x, action.y);
            // For a named control the point computed above is replaced by the one Reachable finds.
            if (action.kind == Kind::DragName && !Reachable(action, &point)) return;
            holdPointer_ = input.NewSyntheticId();
            dragFrom_ = holdPoint_ = point;
            // Script distances grow downwards, so dy = 200 becomes -200 on a screen whose y runs
            // upwards.
            dragBy_ = Vector2(static_cast<float>(action.dx), static_cast<float>(-action.dy));
            input.PointerDown(holdPointer_, point);
            waiting_ = Waiting::Drag;
            waitStart_ = Time::timeAsDouble();
            return;
        }
        case Kind::WheelName:
        case Kind::WheelPoint: {
            Vector2 point = FromTopLeft(action.x, action.y);
            if (action.kind == Kind::WheelName && !Reachable(action, &point)) return;
            // Unlike a drag, the wheel amounts are passed on with their signs unchanged.
            input.WheelAt(point, Vector2(static_cast<float>(action.dx), static_cast<float>(action.dy)));
            return;
        }
        case Kind::Key:
            input.KeyDown(action.name);
            input.KeyUp(action.name);
            return;
        case Kind::KeyDown:
            input.KeyDown(action.name);
            return;
        case Kind::KeyUp:
            input.KeyUp(action.name);
            return;
        case Kind::Pad:
            input.GamepadButtonDown(action.name);
            input.GamepadButtonUp(action.name);
            return;
        case Kind::PadDown:
            input.GamepadButtonDown(action.name);
            return;
        case Kind::PadUp:
            input.GamepadButtonUp(action.name);
            return;
        case Kind::Type:
            input.Text(action.argument);
            return;
        case Kind::Console: {
            const DebugConsole::Result result = DebugConsole::Current().Execute(action.argument);
            if (!result.ok) Fail(action, result.message);
            return;
        }
        case Kind::Resize:
            // Points on later lines are worked out from the new size, since both conversions read
            // UiScreen when they run.
            UiScreen::SetSize(action.width, action.height);
            if (resize_) resize_(action.width, action.height);
            return;
        case Kind::Expect:
            CheckLabel(action);
            return;
        case Kind::ExpectPref:
            CheckPref(action);
            return;
        case Kind::Wait:
            waiting_ = Waiting::Time;
            // With frames of 0.1 s, a wait of 0.3 after a line done at 1.0 starts at 1.1, ends at
            // 1.3, and the next line acts at 1.4.
            waitStart_ = lineEndTime_;  // counted from the end of the previous line
            return;
        case Kind::WaitFrames:
            // Needs no start of its own, as ContinueWait measures from lineEndStep_.
            waiting_ = Waiting::Frames;
            return;
        case Kind::WaitScene:
            waiting_ = Waiting::Scene;
            waitStart_ = Time::timeAsDouble();
            return;
        case Kind::Shot:
            if (!screenshot_) {
                EngineLog::Write(
                    LogSeverity::Warning,
                    "[InputScript]: " + script_.Message(action, "no screenshots in this backend; skipped"));
                return;
            }
            if (!screenshot_(action.name))
                Fail(action, "the screenshot " + Quote(action.name) + " was not written");
            return;
        case Kind::FrameTime:
            frameTime_ = action.seconds;
            // Drops queued lengths, which would otherwise win over the new fixed one in
            // FrameDelta.
            frameTimes_.clear();
            return;
        case Kind::FrameTimes:
            // Replaces what is left of an earlier list; frameTime_ stays and takes over when this
            // list runs out.
            frameTimes_.assign(action.deltas.begin(), action.deltas.end());
            return;
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp:
        case Kind::PointerCancel:
            ExecutePointer(action);
            return;
    }
}
