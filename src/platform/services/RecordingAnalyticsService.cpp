/*
 * Stores switches and events under one mutex for tests to read back, and answers the dependency
 * check from a real thread. The worker waits while the answer is held, notes its thread id, then
 * runs the callback with the lock released. A held answer must be released before the worker is
 * joined, or the join does not return.
 */
#include "platform/services/RecordingAnalyticsService.h"

void RecordingAnalyticsService::CheckAndFixDependenciesAsync(DependencyCallback onResult) {
    // Assigning over a joinable std::thread ends the process, so an earlier worker is joined
    // first.
    WaitForDependencyCheck();
    worker_ = std::thread([this, onResult = std::move(onResult)] {
        {
            std::unique_lock lock(mutex_);
            // The predicate is tested before sleeping, so an answer released earlier or never held
            // passes straight through.
            released_.wait(lock, [this] { return !held_; });
            answerThread_ = std::this_thread::get_id();
        }
        if (onResult) onResult(answer_);
    });
}

void RecordingAnalyticsService::ReleaseAnswer() {
    {
        std::lock_guard lock(mutex_);
        // Nothing sets this back to true, so later checks answer without waiting.
        held_ = false;
    }
    released_.notify_all();
}

void RecordingAnalyticsService::WaitForDependencyCheck() {
    if (worker_.joinable()) worker_.join();
}

void RecordingAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    analytics_ = enabled;
}

void RecordingAnalyticsService::SetCrashlyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    crashlytics_ = enabled;
}

void RecordingAnalyticsService::LogEvent(std::string_view name) {
    Record({std::string(name), {}, {}, false});
}

void RecordingAnalyticsService::LogEvent(std::string_view name, std::string_view parameter,
                                         std::string_view value) {
    Record({std::string(name), std::string(parameter), std::string(value), false});
}

void RecordingAnalyticsService::LogEvent(std::string_view name, std::string_view parameter, int value) {
    Record({std::string(name), std::string(parameter), std::to_string(value), true});
}

void RecordingAnalyticsService::Record(Event e) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(e));
}

std::vector<RecordingAnalyticsService::Event> RecordingAnalyticsService::events() const {
    std::lock_guard lock(mutex_);
    // A copy, so the caller can read it while other threads record.
    return events_;
}

bool RecordingAnalyticsService::analyticsEnabled() const {
    std::lock_guard lock(mutex_);
    return analytics_;
}

bool RecordingAnalyticsService::crashlyticsEnabled() const {
    std::lock_guard lock(mutex_);
    return crashlytics_;
}

std::optional<std::thread::id> RecordingAnalyticsService::answerThread() const {
    std::lock_guard lock(mutex_);
    return answerThread_;
}
