/*
 * Writes the player's input to a text script that can be replayed with the same frame timing.
 * Observers on the UI input and the console feed Add, which gathers the actions of one frame into
 * a pending line; the first action of a later frame makes FlushUpTo write that line and the wait
 * after it. BeginFrame must be called for each frame, as it counts frames and collects their
 * durations and game times. Readable notes about taps, drags and slides go above the lines as
 * comments. Finish writes the last line and detaches the observers.
 */
#include "platform/script/InputRecorder.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/console/DebugConsole.h"
#include "platform/log/EngineLog.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/script/InputScript.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiScreen.h"

namespace {
constexpr double kTimeEpsilon = 1e-6;  // the runner's tolerance for waits

// Formats a number for notes, with one decimal at most: 12.34 gives "12.3" and 3.0 gives "3".
// Adding 0.0 turns a negative zero into a plain one, so -0.04 gives "0".
std::string Short(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", std::round(v * 10.0) / 10.0 + 0.0);
    std::string out = buf;
    if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) out.resize(out.size() - 2);
    return out == "-0" ? "0" : out;
}

std::string Join(const std::vector<std::string>& actions) {
    std::string out;
    for (const std::string& a : actions) out += (out.empty() ? "" : "; ") + a;
    return out;
}
}  // namespace

// Gives the shortest text that reads back as exactly the same double, which replayed positions and
// waits depend on. It needs at most 24 characters, so the buffer can't overflow.
std::string InputRecorder::Number(double v) {
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::string& path, const std::string& note,
                                                   std::string* error) {
    std::unique_ptr<InputRecorder> r(new InputRecorder());
    r->out_.open(path, std::ios::binary | std::ios::trunc);
    if (!r->out_) {
        if (error) *error = "cannot write the recording \"" + path + "\"";
        return nullptr;
    }
    r->path_ = path;
    r->out_ << "# Haulroad input recording: what the player did, frame by frame.\n"
               "# Replay it on a copy of the save the run started from:\n"
               "#   haulroad --headless --store COPY.db --script THIS_FILE\n";
    if (!note.empty()) r->out_ << "# " << note << "\n";
    // Waits are measured from the game time at which recording starts, which need not be 0.
    r->pendingTime_ = r->timeMinus1_ = r->timeMinus2_ = Time::timeAsDouble();
    r->screenW_ = UiScreen::width();
    r->screenH_ = UiScreen::height();
    // Goes straight into pending_, not through Add, so that it is the front entry CheckScreen
    // replaces if the size changes before the first frame.
    r->pending_.push_back("resize " + std::to_string(r->screenW_) + " " + std::to_string(r->screenH_));
    // The observers keep a bare pointer. It stays good because the recorder lives on the heap and
    // Finish, which the destructor calls, removes them.
    InputRecorder* self = r.get();
    UiInput::Current().SetObserver([self](const UiInput::Input& in) { self->OnInput(in); });
    DebugConsole::Current().SetObserver(
        [self](const std::string& line) { self->Add("console " + InputScript::Quote(line)); });
    EngineLog::Write(LogSeverity::Info, "[InputRecorder]: recording to " + path);
    return r;
}

InputRecorder::~InputRecorder() {
    Finish();
}

void InputRecorder::CheckScreen() {
    if (UiScreen::width() == screenW_ && UiScreen::height() == screenH_) return;
    screenW_ = UiScreen::width();
    screenH_ = UiScreen::height();
    const std::string resize = "resize " + std::to_string(screenW_) + " " + std::to_string(screenH_);
    if (frames_ == 0) {
        pending_.front() = resize;  // still before the first frame: the size it starts with
        return;
    }
    Add(resize);
}

void InputRecorder::BeginFrame(double delta) {
    if (finished_) return;
    CheckScreen();
    // The first frame has passed without an action to take the early ones along. They are added
    // before frames_ goes up, so they still count as input of frame 1.
    if (frames_ == 1 && !early_.empty()) {
        // Moved out first because Add itself moves early_ into pending_, which would break a loop
        // over it.
        std::vector<std::string> early = std::move(early_);
        early_.clear();
        for (std::string& e : early) Add(std::move(e));
    }
    // Keeps the game time found at the start of this frame and of the one before; FlushUpTo needs
    // both to see whether a timed wait would end in the right frame.
    timeMinus2_ = timeMinus1_;
    timeMinus1_ = Time::timeAsDouble();
    ++frames_;
    gapDeltas_.push_back(delta);
}

void InputRecorder::AddAction(const std::string& action) {
    Add(action);
}

// Actions of the same frame join the pending line. The first action of a new frame writes that
// line out, then starts another with any early actions in front.
void InputRecorder::Add(std::string action) {
    if (finished_) return;
    // Before the first frame nothing can act yet; it goes with the first frame's input.
    const long boundary = frames_ < 1 ? 1 : frames_;
    if (boundary != pendingBoundary_) {
        if (frames_ < 1) {
            early_.push_back(std::move(action));
            return;
        }
        FlushUpTo(boundary);
        // FlushUpTo has just written these; the next notes belong to the new line.
        notes_.clear();
        pendingBoundary_ = boundary;
        pending_ = std::move(early_);
        early_.clear();
        pendingTime_ = Time::timeAsDouble();
    }
    pending_.push_back(std::move(action));
}

// Says how long the frames after a line lasted, or nothing if all match the frame time last
// written. With 0.016 in force, two frames of 0.02 give "frame-time 0.02", a further 0.02 gives
// nothing, and 0.02 then 0.03 give "frame-times 0.02 0.03". Only the single form updates
// frameTime_.
std::string InputRecorder::FrameTimesFor(const std::vector<double>& deltas) {
    if (deltas.empty()) return {};
    bool same = true;
    for (double d : deltas) same = same && d == deltas.front();
    if (same && frameTime_ == deltas.front()) return {};
    if (same) {
        frameTime_ = deltas.front();
        return "frame-time " + Number(deltas.front());
    }
    std::string out = "frame-times";
    for (double d : deltas) out += " " + Number(d);
    return out;
}

void InputRecorder::WriteNotes() {
    for (const auto& note : notes_) WriteLine("# " + note());
}

// Turns a finished press into a note: a slider first, then a drag, then a hold of half a second of
// game time, else a tap. Distance is taken from start to end only, so a drag that returns to its
// start reads as a hold or tap. A pointer without a recorded press adds nothing.
void InputRecorder::Note(int pointer, Vector2 at) {
    const auto it = presses_.find(pointer);
    if (it == presses_.end()) return;
    const Press press = it->second;
    presses_.erase(it);
    const Vector2 by = at - press.from;
    if (press.slider) {
        // Read when the line is written: the slider has its final value by then.
        notes_.push_back([press] {
            const Slider* s = press.slider.get();
            return "slide " + press.target + (s ? " to " + Short(s->value()) : std::string());
        });
    } else if (glm::length(by) >= UiInput::kDragThreshold) {
        // Screen y grows upwards, so the sign is turned to match the script, which counts from the
        // top: moving from y 300 to 250 reads as 50.
        const std::string text = "drag on " + press.dragTarget + " by " + Short(by.x) + ", " + Short(-by.y);
        notes_.push_back([text] { return text; });
    } else if (const double held = Time::timeAsDouble() - press.time; held >= 0.5) {
        const std::string text = "hold " + press.target + " for " + Short(held) + " s";
        notes_.push_back([text] { return text; });
    } else {
        const std::string text = "tap " + press.target;
        notes_.push_back([text] { return text; });
    }
}

void InputRecorder::FlushUpTo(long boundary) {
    WriteNotes();
    std::vector<std::string> line;
    if (const std::string times = FrameTimesFor(gapDeltas_); !times.empty()) line.push_back(times);
    line.insert(line.end(), pending_.begin(), pending_.end());
    if (!line.empty()) WriteLine(Join(line));
    // The next line runs at the end of frame `boundary`: the wait ends the frame before.
    const long a = pendingBoundary_;
    // Lines in consecutive frames need no wait. For a line of frame 10 followed by one of frame
    // 15, the wait covers frames 11 to 14.
    if (boundary >= a + 2) {
        const double wait = timeMinus1_ - pendingTime_;
        // A timed wait is usable only if game time moved in its last frame; otherwise it would
        // already be over a frame earlier. While the game is paused the frames are counted
        // instead, four in the example above.
        const bool exact = (timeMinus2_ - pendingTime_) + kTimeEpsilon < wait;
        WriteLine(exact ? "wait " + Number(wait) : "wait-frames " + std::to_string(boundary - 1 - a));
    }
    gapDeltas_.clear();
}

// Can be called again: later calls, such as the destructor's, only report the state of the stream.
bool InputRecorder::Finish() {
    if (finished_) return static_cast<bool>(out_);
    UiInput::Current().SetObserver(nullptr);
    DebugConsole::Current().SetObserver(nullptr);
    // Must come before finished_ is set, since Add ignores everything after that.
    if (!early_.empty() && frames_ >= 1) {
        std::vector<std::string> early = std::move(early_);
        early_.clear();
        for (std::string& e : early) Add(std::move(e));
    }
    // The last line, then a wait that ends with the run's last frame.
    WriteNotes();
    std::vector<std::string> line;
    if (const std::string times = FrameTimesFor(gapDeltas_); !times.empty()) line.push_back(times);
    line.insert(line.end(), pending_.begin(), pending_.end());
    if (!line.empty()) WriteLine(Join(line));
    const long a = pendingBoundary_;
    // Unlike in FlushUpTo no line follows, so the last frame counts too: a line of frame 10 in a
    // run of 14 frames waits for 4.
    if (frames_ >= a + 1) {
        const double now = Time::timeAsDouble();
        const double wait = now - pendingTime_;
        const bool exact = (timeMinus1_ - pendingTime_) + kTimeEpsilon < wait;
        WriteLine(exact ? "wait " + Number(wait) : "wait-frames " + std::to_string(frames_ - a));
    }
    finished_ = true;
    // Flushed before the check, so a write that fails only now is reported as well.
    out_.flush();
    const bool ok = static_cast<bool>(out_);
    out_.close();
    if (!ok)
        EngineLog::Write(LogSeverity::Error, "[InputRecorder]: the recording " + path_ + " was not written");
    return ok;
}

void InputRecorder::WriteLine(const std::string& line) {
    out_ << line << '\n';
    // Flushing each line keeps what was written so far in the file if the game crashes.
    out_.flush();
}

std::string InputRecorder::PointerName(int id) {
    return id == UiInput::kMouse ? std::string("mouse") : std::to_string(id);
}

std::string InputRecorder::Point(Vector2 screen) const {
    // From the top, in double: height - y is exact there, so the replay gets the same float back.
    return Number(static_cast<double>(screen.x)) + " " +
           Number(static_cast<double>(screenH_) - static_cast<double>(screen.y));
}

void InputRecorder::OnInput(const UiInput::Input& in) {
    if (finished_) return;
    // Comes before any position is written: Point needs the current height, and the resize has to
    // precede the action in the script.
    CheckScreen();
    using K = UiInput::Input::Kind;
    const std::string id = PointerName(in.pointer);
    switch (in.kind) {
        case K::PointerDown: {
            Add("pointer-down " + id + " " + Point(in.position));
            // The target is looked up at the press, because the control may have moved or gone by
            // the time the pointer is released.
            const UiInput::Target t = UiInput::Resolve(in.position);
            auto name = [](const UiControl* c) {
                return c ? c->gameObject()->name() : std::string("the view");
            };
            presses_[in.pointer] = Press{name(t.press ? t.press : t.drag), name(t.drag ? t.drag : t.press),
                                         in.position, Time::timeAsDouble(), dynamic_cast<Slider*>(t.drag)};
            return;
        }
        case K::PointerMove:
            Add("pointer-move " + id + " " + Point(in.position));
            return;
        case K::PointerUp:
            Add("pointer-up " + id + " " + Point(in.position));
            // Must follow Add, which may write the previous line and clear notes_; a note made
            // earlier would end up above the wrong line.
            Note(in.pointer, in.position);
            return;
        case K::PointerCancel:
            Add("pointer-cancel " + id);
            // A cancelled press gets no note.
            presses_.erase(in.pointer);
            return;
        case K::MouseMove:
            // Hovering changes nothing but where the wheel turns, and wheel lines carry their point.
            if (UiInput::Current().IsPointerDown(UiInput::kMouse))
                Add("pointer-move mouse " + Point(in.position));
            return;
        case K::Wheel:
            Add("wheel " + Point(in.position) + " " + Number(in.notches.y) +
                (in.notches.x != 0.0f ? " " + Number(in.notches.x) : std::string()));
            return;
        case K::KeyDown:
        case K::PadDown:
            if (in.name.empty()) return;  // a key SDL has no name for presses nothing
            Add((in.kind == K::KeyDown ? "key-down " : "pad-down ") + InputScript::Quote(in.name));
            return;
        case K::KeyUp:
        case K::PadUp: {
            if (in.name.empty()) return;
            const std::string kind = in.kind == K::KeyUp ? "key" : "pad";
            const std::string name = InputScript::Quote(in.name);
            // Down and up in the same frame with nothing between: one press.
            if (!pending_.empty() && pendingBoundary_ == frames_ &&
                pending_.back() == kind + "-down " + name) {
                // The down entry is rewritten in place as a single "key" or "pad" action. If
                // anything was recorded in between, the down is no longer last and a separate up
                // follows, which keeps the order.
                pending_.back() = kind + " " + name;
                return;
            }
            Add(kind + "-up " + name);
            return;
        }
        case K::Text:
            Add("type " + InputScript::Quote(in.name));
            return;
    }
}
