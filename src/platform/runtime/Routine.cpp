/*
 * Runs coroutines as routines spread over frames. Start executes a routine up to its first wait;
 * the wait's await_suspend records a condition in the shared RoutineState, and RunRoutinePhase or
 * RunEndOfFrame resumes the routine once it is met. Nested routines share their parent's state,
 * whose leaf is the innermost coroutine and the one to resume. Finish releases a routine, but puts
 * this off while it is executing.
 */
#include "platform/runtime/Routine.h"

#include <cassert>
#include <exception>

#include "platform/log/EngineLog.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/runtime/Time.h"

// A finished child passes control straight to its parent, within the same resume. A top routine
// has no continuation and marks the state done. After a stop request the parent stays suspended,
// and control returns to Resume, which finishes the whole routine.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.state && p.continuation && !p.state->stopRequested) {
        p.state->leaf = p.continuation;
        return p.continuation;
    }
    if (p.state && !p.continuation) p.state->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        EngineLog::Write(LogSeverity::Error,
                         std::string("[RoutineScheduler/Resume]: a routine failed: ") + e.what());
    } catch (...) {
        EngineLog::Write(LogSeverity::Error, "[RoutineScheduler/Resume]: a routine failed");
    }
    // Ends the whole chain: FinalAwaiter sees the request and does not continue the parent, so a
    // parent cannot catch its child's exception.
    if (state) state->stopRequested = true;
}

// Returning the child's handle starts it at once, not on a later frame. If A awaits B and B awaits
// C, leaf is C; when C ends, it goes back to B.
std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    auto& child = handle_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->leaf = handle_;
    return handle_;
}

static RoutineState& StateOf(Routine::Handle h) {
    assert(h.promise().state && "awaiting outside a started routine");
    return *h.promise().state;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    auto& s = StateOf(h);
    // The deadline is absolute: waiting 0.5 seconds at time 2.0 stores 2.5.
    s.wait = RoutineWait{RoutineWait::Kind::Seconds, Time::timeAsDouble() + seconds, 0, {}};
}

void NextFrame::await_suspend(Routine::Handle h) const {
    // Stores the current frame, and the phase asks for a greater one: a wait begun in frame 10
    // ends in frame 11 at the earliest.
    StateOf(h).wait = RoutineWait{RoutineWait::Kind::NextFrame, 0.0, Time::frameCount(), {}};
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    StateOf(h).wait = RoutineWait{RoutineWait::Kind::EndOfFrame, 0.0, Time::frameCount(), {}};
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    StateOf(h).wait = RoutineWait{RoutineWait::Kind::Until, 0.0, 0, predicate};
}

// --- scheduler -------------------------------------------------------------------------------

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler instance;
    return instance;
}

RoutineHandle RoutineScheduler::Start(GameObject* owner, const void* starter, Routine routine) {
    if (!routine.valid()) return {};
    auto state = std::make_shared<RoutineState>();
    state->owner = owner;
    state->id = nextId_++;
    routine.handle().promise().state = state;
    state->leaf = routine.handle();
    state->top = std::move(routine);
    // Listed before the first resume, so a stop by starter or owner issued from inside the routine
    // finds it.
    entries_.push_back({state, starter});
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(RoutineState& s) {
    s.running = true;
    // Clears the old condition first, because the resumed code records its next one during
    // resume().
    s.wait = {};
    s.leaf.resume();
    s.running = false;
    if (s.done || s.stopRequested) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    // Never destroy a frame that is executing: a routine that stops itself is destroyed
    // once it has suspended, by the Resume that ran it.
    if (s.running) {
        s.stopRequested = true;
        return;
    }
    s.done = true;
    // The promise holds a shared_ptr to the state that holds the routine; letting top go breaks
    // that cycle.
    s.top = Routine();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto s = handle.lock()) {
        s->stopRequested = true;
        Finish(*s);
    }
}

// Stopped entries stay in the list until Compact, so calling this from a running phase does not
// shift its indices.
void RoutineScheduler::StopStartedBy(const void* starter) {
    for (auto& e : entries_)
        if (e.starter == starter && !e.state->done) {
            e.state->stopRequested = true;
            Finish(*e.state);
        }
}

// Walks up from the candidate, so the root itself counts as inside and a null candidate matches
// nothing.
static bool IsInSubtree(const GameObject* candidate, const GameObject* root) {
    for (const GameObject* o = candidate; o; o = o->parent())
        if (o == root) return true;
    return false;
}

void RoutineScheduler::StopOwnedBySubtree(const GameObject* object) {
    for (auto& e : entries_)
        if (!e.state->done && IsInSubtree(e.state->owner, object)) {
            e.state->stopRequested = true;
            Finish(*e.state);
        }
}

void RoutineScheduler::RunRoutinePhase() {
    // Routines started during this phase have already run their first step in Start and are looked
    // at in the next phase.
    const size_t n = entries_.size();
    const double now = Time::timeAsDouble();
    const int frame = Time::frameCount();
    for (size_t i = 0; i < n; ++i) {
        auto state = entries_[i].state;  // keep alive while resuming
        RoutineState& s = *state;
        if (s.done || s.stopRequested) continue;
        bool ready = false;
        switch (s.wait.kind) {
            case RoutineWait::Kind::Seconds:
                // The small tolerance absorbs rounding, so a deadline met to within 1e-9 does not
                // cost another frame.
                ready = now >= s.wait.deadline - 1e-9;
                break;
            case RoutineWait::Kind::NextFrame:
                ready = frame > s.wait.frame;
                break;
            case RoutineWait::Kind::Until:
                ready = s.wait.predicate && s.wait.predicate();
                break;
            case RoutineWait::Kind::None:
                // Suspended without a recorded condition: simply goes on in the next phase.
                ready = true;
                break;
            case RoutineWait::Kind::EndOfFrame:
                // Left waiting here; RunEndOfFrame resumes it.
                break;
        }
        if (ready) Resume(s);
    }
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    const size_t n = entries_.size();
    const int frame = Time::frameCount();
    for (size_t i = 0; i < n; ++i) {
        auto state = entries_[i].state;
        RoutineState& s = *state;
        if (s.done || s.stopRequested) continue;
        // Accepts the frame in which the wait began, unlike NextFrame.
        if (s.wait.kind == RoutineWait::Kind::EndOfFrame && s.wait.frame <= frame) Resume(s);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.state->done; });
}

// Includes finished routines until the next Compact.
size_t RoutineScheduler::count() const {
    return entries_.size();
}

// Releases routines without the running test that Finish makes, so call it only while none is
// executing.
void RoutineScheduler::Clear() {
    for (auto& e : entries_) {
        e.state->stopRequested = true;
        e.state->done = true;
        e.state->top = Routine();
    }
    entries_.clear();
}
