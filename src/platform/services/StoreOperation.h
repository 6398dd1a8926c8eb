#pragma once
#include <atomic>
#include <mutex>
#include <optional>

// One asynchronous request to the store's services (a review flow, the update information):
// the service finishes it once, from any thread, and the game polls it from the main thread
// (a routine waits until isDone()). So the answer is always read on the main thread, whichever
// thread the store answered on, and nothing waits: a request the store never answers stays
// pending for good and costs nothing.
template <class T>
class StoreOperation {
public:
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // The answer; only once isDone().
    const T& result() const { return *result_; }

    // Called by the service, once; later answers are ignored. Returns whether this one counted.
    bool Finish(T value) {
        std::lock_guard lock(mutex_);
        if (done_.load(std::memory_order_relaxed)) return false;
        result_ = std::move(value);
        done_.store(true, std::memory_order_release);
        return true;
    }

private:
    std::mutex mutex_;  // orders two racing Finish calls; readers need only `done_`
    std::optional<T> result_;
    std::atomic<bool> done_{false};
};
