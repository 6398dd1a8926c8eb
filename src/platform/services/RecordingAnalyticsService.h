#pragma once
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AnalyticsService.h"

// Test double: records every call, answers the dependency check with a scripted status on a
// worker thread of its own (as the real service does), and joins it on request or at the end.
// A held answer waits until ReleaseAnswer, so a test can act before the worker runs.
class RecordingAnalyticsService : public AnalyticsService {
public:
    struct Event {
        std::string name;
        std::string parameter;  // empty for an event without one
        std::string value;      // the text, or the integer in decimal
        bool integer = false;
        bool operator==(const Event&) const = default;
    };

    explicit RecordingAnalyticsService(DependencyStatus answer = DependencyStatus::Available,
                                       bool holdAnswer = false)
        : answer_(answer), held_(holdAnswer) {}
    ~RecordingAnalyticsService() override {
        ReleaseAnswer();
        WaitForDependencyCheck();
    }

    void CheckAndFixDependenciesAsync(DependencyCallback onResult) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetCrashlyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::string_view parameter, std::string_view value) override;
    void LogEvent(std::string_view name, std::string_view parameter, int value) override;

    // Lets a held answer go.
    void ReleaseAnswer();
    // Joins the worker of the last check, if any (release a held answer first).
    void WaitForDependencyCheck();

    std::vector<Event> events() const;
    bool analyticsEnabled() const;
    bool crashlyticsEnabled() const;
    // The thread on which the last check answered.
    std::optional<std::thread::id> answerThread() const;

private:
    void Record(Event e);

    const DependencyStatus answer_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_;
    std::vector<Event> events_;
    bool analytics_ = false;
    bool crashlytics_ = false;
    std::optional<std::thread::id> answerThread_;
    std::thread worker_;
};
