#pragma once
// Routines: timed behaviour written as C++20 coroutines that run on the main thread.
//
//   Routine Blink() {
//       while (true) { Toggle(); co_await WaitForSeconds(0.5f); }
//   }
//   StartRoutine(Blink());   // from a Component; the first step runs inside this call
//
// A routine resumes in the frame's routine phase (after Update) once its wait is over, or in the
// end-of-frame phase for EndOfFrame. It stops when its object is deactivated or destroyed;
// disabling the component alone does not stop it. A routine may co_await another Routine, which
// then runs to its end before the caller continues.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

class GameObject;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;   // shared by a routine and the routines it awaits
        std::coroutine_handle<> continuation;  // the awaiting routine, if any

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle handle() const { return handle_; }
    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a child routine: it takes over the caller's state and runs at once.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Seconds, NextFrame, EndOfFrame, Until } kind = Kind::None;
    double deadline = 0.0;  // Seconds: game time at which to resume
    int frame = 0;          // NextFrame/EndOfFrame: frame in which it was suspended
    std::function<bool()> predicate;
};

// The scheduler's record of one started routine (and the chain of routines it awaits).
struct RoutineState {
    GameObject* owner = nullptr;
    Routine top;
    std::coroutine_handle<> leaf;  // innermost routine: the one to resume
    RoutineWait wait;
    bool done = false;
    bool stopRequested = false;
    bool running = false;
    int id = 0;
};

// Waits `seconds` of scaled game time. One value can be awaited again and again; each await
// starts a new wait (the transition screen shares one countdown between two routines).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after rendering and before destruction.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first routine phase in which the predicate holds (checked once a frame).
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Identifies a started routine so it can be stopped; stays harmless after the routine ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const {
        auto s = state_.lock();
        return s && !s->done && !s->stopRequested;
    }
    std::shared_ptr<RoutineState> lock() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};
