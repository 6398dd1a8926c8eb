#include "platform/script/InputScriptRunner.h"

#include <fstream>
#include <sstream>

#include "platform/log/EngineLog.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"

namespace {
constexpr double kTimeEpsilon = 1e-6;  // frame deltas add up with rounding

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}
}  // namespace

InputScriptRunner InputScriptRunner::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        InputScriptRunner r;
        r.FailWith(kExitUnreadable, "cannot read the input script " + Quote(path));
        return r;
    }
    std::stringstream text;
    text << in.rdbuf();
    return FromText(text.str(), path);
}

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
    if (script_.actions().empty()) finished_ = true;
}

InputScriptRunner::InputScriptRunner(InputScriptRunner&& o) noexcept
    : script_(std::move(o.script_)),
      screenshot_(std::move(o.screenshot_)),
      next_(o.next_),
      finished_(o.finished_),
      failed_(o.failed_),
      exitStatus_(o.exitStatus_),
      error_(std::move(o.error_)),
      waiting_(o.waiting_),
      waitStart_(o.waitStart_),
      holdPointer_(o.holdPointer_),
      holdPoint_(o.holdPoint_) {
    // A hook captures `this`; a moved runner must be attached again.
    o.Detach();
}

InputScriptRunner::~InputScriptRunner() {
    Detach();
}

void InputScriptRunner::Attach() {
    if (hookId_) return;
    hookId_ = Runtime::Get().AddHook(Runtime::Phase::EndOfFrame, [this] {
        if (!done()) Step();
    });
}

void InputScriptRunner::Detach() {
    if (hookId_) Runtime::Get().RemoveHook(hookId_);
    hookId_ = 0;
}

void InputScriptRunner::FailWith(int status, std::string message) {
    failed_ = true;
    exitStatus_ = status;
    error_ = std::move(message);
    EngineLog::Write(LogSeverity::Error, "[InputScript]: " + error_);
}

void InputScriptRunner::Fail(const ScriptAction& action, const std::string& problem) {
    // A finger held by a failed hold must not stay down.
    if (waiting_ == Waiting::Hold) UiInput::Current().PointerUp(holdPointer_, holdPoint_);
    waiting_ = Waiting::None;
    FailWith(kExitFailed, script_.Message(action, problem));
}

Vector2 InputScriptRunner::ReferenceToScreen(Vector2 reference) {
    // Script positions are read off screenshots (y from the top); screen positions run upwards.
    const Vector2 fromBottom(reference.x, static_cast<float>(UiScreen::kDefaultHeight) - reference.y);
    return fromBottom * UiScreen::size() /
           Vector2(static_cast<float>(UiScreen::kDefaultWidth), static_cast<float>(UiScreen::kDefaultHeight));
}

UiControl* InputScriptRunner::Reachable(const ScriptAction& action, Vector2* point) {
    size_t matches = 0;
    GameObject* object = UiFind::Control(action.name, &matches);
    if (!object) {
        Fail(action, "no active control named " + Quote(action.name));
        return nullptr;
    }
    auto* control = object->GetComponent<UiControl>();
    auto* rect = object->GetComponent<RectTransform>();
    if (!control || !rect || !rect->canvas()) {
        Fail(action, Quote(object->path()) + " is not a control on a canvas");
        return nullptr;
    }
    if (!control->IsInteractable()) {
        Fail(action, Quote(object->path()) + " is not interactable");
        return nullptr;
    }
    *point = rect->screenRect().center();
    if (auto* slider = dynamic_cast<Slider*>(control); slider && action.kind == ScriptAction::Kind::Slide)
        *point = slider->ScreenPointForValue(action.value);
    if (!UiInput::Reaches(control, *point)) {
        const UiInput::Target t = UiInput::Resolve(*point);
        const std::string cover =
            t.hit ? Quote(t.hit->gameObject()->path()) : std::string("nothing (off screen)");
        Fail(action, Quote(object->path()) + " cannot be tapped: a tap there reaches " + cover);
        return nullptr;
    }
    return control;
}

void InputScriptRunner::ContinueWait() {
    const ScriptAction& action = script_.actions()[next_];
    const double elapsed = Time::timeAsDouble() - waitStart_;
    switch (waiting_) {
        case Waiting::None:
            return;
        case Waiting::Time:
            if (elapsed + kTimeEpsilon < action.seconds) return;
            break;
        case Waiting::Hold:
            if (elapsed + kTimeEpsilon < action.seconds) return;
            UiInput::Current().PointerUp(holdPointer_, holdPoint_);
            break;
        case Waiting::Scene: {
            bool loaded = false;
            for (Scene* s : SceneManager::loadedScenes())
                loaded = loaded || (s != SceneManager::persistentScene() && s->name() == action.name);
            if (loaded) break;  // the next line acts one frame later, once the scene has started
            if (elapsed + kTimeEpsilon >= kSceneTimeout)
                Fail(action, "the scene " + Quote(action.name) + " was not loaded within " +
                                 std::to_string(static_cast<int>(kSceneTimeout)) + " s of game time");
            return;
        }
    }
    waiting_ = Waiting::None;
    ++next_;
    return;
}

void InputScriptRunner::Step() {
    if (done()) return;
    if (waiting_ != Waiting::None) {
        ContinueWait();
    } else {
        Execute(script_.actions()[next_]);
        if (!failed_ && waiting_ == Waiting::None) ++next_;
    }
    if (!failed_ && next_ >= script_.actions().size()) finished_ = true;
}

void InputScriptRunner::Execute(const ScriptAction& action) {
    EngineLog::Write(LogSeverity::Info,
                     "[InputScript]: line " + std::to_string(action.line) + ": " + action.text);
    UiInput& input = UiInput::Current();
    switch (action.kind) {
        case ScriptAction::Kind::TapName:
        case ScriptAction::Kind::Slide: {
            Vector2 point;
            UiControl* control = Reachable(action, &point);
            if (!control) return;
            if (action.kind == ScriptAction::Kind::Slide && !dynamic_cast<Slider*>(control)) {
                Fail(action, Quote(control->gameObject()->path()) + " is not a slider");
                return;
            }
            const int id = input.NewSyntheticId();
            input.PointerDown(id, point);
            input.PointerUp(id, point);
            return;
        }
        case ScriptAction::Kind::TapPoint: {
            const Vector2 point = ReferenceToScreen(Vector2(action.x, action.y));
            const int id = input.NewSyntheticId();
            input.PointerDown(id, point);
            input.PointerUp(id, point);
            return;
        }
        case ScriptAction::Kind::Hold: {
            Vector2 point;
            if (!Reachable(action, &point)) return;
            holdPointer_ = input.NewSyntheticId();
            holdPoint_ = point;
            input.PointerDown(holdPointer_, point);
            waiting_ = Waiting::Hold;
            waitStart_ = Time::timeAsDouble();
            return;
        }
        case ScriptAction::Kind::Key:
            input.KeyDown(action.name);
            input.KeyUp(action.name);
            return;
        case ScriptAction::Kind::Wait:
            waiting_ = Waiting::Time;
            waitStart_ = Time::timeAsDouble();
            return;
        case ScriptAction::Kind::WaitScene:
            waiting_ = Waiting::Scene;
            waitStart_ = Time::timeAsDouble();
            return;
        case ScriptAction::Kind::Shot:
            if (!screenshot_) {
                EngineLog::Write(
                    LogSeverity::Warning,
                    "[InputScript]: " + script_.Message(action, "no screenshots in this backend; skipped"));
                return;
            }
            if (!screenshot_(action.name))
                Fail(action, "the screenshot " + Quote(action.name) + " was not written");
            return;
    }
}
