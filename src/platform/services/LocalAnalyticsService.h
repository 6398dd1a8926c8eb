#pragma once
#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/services/AnalyticsService.h"

// The game's own analytics service: every event goes as one JSON line, with the wall-clock time
// in UTC, to an event log file in a folder the application names (the save's folder):
//   {"time":"2026-12-23T09:12:03.250Z","name":"currency_coins_earn","parameter":"value","value":600}
//
// Collection starts undecided: events logged before analytics collection is switched on are
// kept in memory (the newest kPendingLimit of them) and written when it is switched on, so the
// first events of a run are not lost to the start-up check. Switching it off drops them and
// everything after.
//
// Threading: the dependency check runs on a worker thread owned by this object; it creates the
// folder, opens the file for appending and calls the callback there. The file, the pending
// events and the switches are guarded by one mutex, so every operation may be called from the
// main thread and from that worker. The destructor joins the worker.
class LocalAnalyticsService : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics_events.jsonl";
    static constexpr size_t kPendingLimit = 1000;

    explicit LocalAnalyticsService(std::filesystem::path folder);
    ~LocalAnalyticsService() override;

    void CheckAndFixDependenciesAsync(DependencyCallback onResult) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetCrashlyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::string_view parameter, std::string_view value) override;
    void LogEvent(std::string_view name, std::string_view parameter, int value) override;

    std::filesystem::path path() const { return folder_ / kFileName; }
    bool crashlyticsEnabled() const;

private:
    enum class Collection { Undecided, Enabled, Disabled };

    void Append(std::string line);
    // Mutex held.
    bool OpenLocked();
    void WriteLocked(const std::string& line);

    const std::filesystem::path folder_;
    mutable std::mutex mutex_;
    std::ofstream file_;
    bool writeFailed_ = false;
    Collection collection_ = Collection::Undecided;
    bool crashlytics_ = false;
    std::deque<std::string> pending_;
    std::thread worker_;  // touched by the calling thread only
};
