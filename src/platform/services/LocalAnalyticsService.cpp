/*
 * Turns each event into a JSON line and, by the state of the collection switch, drops it, queues
 * it in memory or appends it to the log file. The LogEvent overloads build the line before taking
 * the mutex; Append then picks the route while holding it. The dependency check opens the same
 * file on a worker, and a write opens it if no check has done so yet.
 */
#include "platform/services/LocalAnalyticsService.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/log/EngineLog.h"

namespace {

std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The clock counts from the Unix epoch, so the remainder is the part within the current
    // second: 1250 ms since the epoch gives 250, printed as .250.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    // gmtime_r fills the caller's struct, so threads that log at the same moment do not share a
    // buffer as with gmtime.
    gmtime_r(&seconds, &tm);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
}

nlohmann::json Line(std::string_view name) {
    nlohmann::json line;
    line["time"] = UtcNow();
    line["name"] = std::string(name);
    return line;
}

}  // namespace

LocalAnalyticsService::LocalAnalyticsService(std::filesystem::path folder) : folder_(std::move(folder)) {}

LocalAnalyticsService::~LocalAnalyticsService() {
    // Destroying a joinable std::thread ends the process, and the worker still uses the mutex and
    // the file.
    if (worker_.joinable()) worker_.join();
}

void LocalAnalyticsService::CheckAndFixDependenciesAsync(DependencyCallback onResult) {
    // One check at a time: a second request waits for the first worker to finish.
    if (worker_.joinable()) worker_.join();
    worker_ = std::thread([this, onResult = std::move(onResult)] {
        DependencyStatus status;
        {
            // The lock covers only the opening. The callback runs after its release, so it can log
            // events or flip the switches without a deadlock.
            std::lock_guard lock(mutex_);
            status = OpenLocked() ? DependencyStatus::Available : DependencyStatus::UnavailablePermission;
        }
        if (!onResult) return;
        // An exception must not leave the thread: it would end the process.
        try {
            onResult(status);
        } catch (const std::exception& e) {
            EngineLog::Write(
                LogSeverity::Error,
                std::string("[LocalAnalyticsService/CheckAndFixDependenciesAsync]: ") + e.what());
        }
    });
}

bool LocalAnalyticsService::OpenLocked() {
    if (file_.is_open()) return true;
    std::error_code ec;
    // An existing folder is no error, which is why ec decides here and not the returned bool.
    std::filesystem::create_directories(folder_, ec);
    if (ec) return false;
    file_.open(folder_ / kFileName, std::ios::app | std::ios::binary);
    return file_.is_open();
}

void LocalAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    if (!enabled) {
        collection_ = Collection::Disabled;
        pending_.clear();
        return;
    }
    collection_ = Collection::Enabled;
    // Drained in order under the lock, so an event logged meanwhile on another thread lands after
    // the queued ones.
    while (!pending_.empty()) {
        WriteLocked(pending_.front());
        pending_.pop_front();
    }
}

void LocalAnalyticsService::SetCrashlyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    crashlytics_ = enabled;
}

bool LocalAnalyticsService::crashlyticsEnabled() const {
    std::lock_guard lock(mutex_);
    return crashlytics_;
}

void LocalAnalyticsService::LogEvent(std::string_view name) {
    Append(Line(name).dump());
}

void LocalAnalyticsService::LogEvent(std::string_view name, std::string_view parameter,
                                     std::string_view value) {
    auto line = Line(name);
    line["parameter"] = std::string(parameter);
    line["value"] = std::string(value);
    Append(line.dump());
}

void LocalAnalyticsService::LogEvent(std::string_view name, std::string_view parameter, int value) {
    auto line = Line(name);
    line["parameter"] = std::string(parameter);
    line["value"] = value;
    Append(line.dump());
}

void LocalAnalyticsService::Append(std::string line) {
    std::lock_guard lock(mutex_);
    switch (collection_) {
        case Collection::Disabled:
            return;
        case Collection::Undecided:
            // At 1000 queued lines the oldest goes: event 1001 pushes out event 1, and the queue
            // holds 2 to 1001.
            if (pending_.size() >= kPendingLimit) pending_.pop_front();
            pending_.push_back(std::move(line));
            return;
        case Collection::Enabled:
            WriteLocked(line);
            return;
    }
}

void LocalAnalyticsService::WriteLocked(const std::string& line) {
    if (!OpenLocked()) {
        // The flag allows one warning in the object's life, while each later event still tries to
        // open the file.
        if (!writeFailed_)
            EngineLog::Write(LogSeverity::Warning,
                             "[LocalAnalyticsService/LogEvent]: cannot open the event log " +
                                 (folder_ / kFileName).string() + "; events are dropped");
        writeFailed_ = true;
        return;
    }
    // One line per event, flushed at once: the log is read after a crash too.
    file_ << line << '\n';
    file_.flush();
    if (!file_ && !writeFailed_) {
        EngineLog::Write(LogSeverity::Warning, "[LocalAnalyticsService/LogEvent]: writing the event log " +
                                                   (folder_ / kFileName).string() +
                                                   " failed; events are dropped");
        writeFailed_ = true;
    }
}
