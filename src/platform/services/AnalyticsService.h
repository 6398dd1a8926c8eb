#pragma once
#include <functional>
#include <memory>
#include <string_view>

// The answer of the service's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

// The member's name ("Available", "UnavailablePermission").
std::string_view DependencyStatusName(DependencyStatus status);

// The analytics and crash-reporting service: a dependency check, two collection switches, and
// named events with at most one parameter.
//
// Threading: CheckAndFixDependenciesAsync returns at once and calls `onResult` later on a worker
// thread that the service owns (or, for a service that needs no work, on the calling thread).
// Every other operation may be called from any thread, the main thread and that worker alike;
// implementations lock what they share. An implementation joins its worker before it is
// destroyed, so a callback may use the service it was given for as long as it runs.
class AnalyticsService {
public:
    using DependencyCallback = std::function<void(DependencyStatus)>;

    virtual ~AnalyticsService() = default;

    virtual void CheckAndFixDependenciesAsync(DependencyCallback onResult) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameter, std::string_view value) = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameter, int value) = 0;

    // The service the game reports to, set once by the application (or a test fixture). Until
    // one is set, a service that discards everything and answers UnavailableMissing stands in,
    // so code that logs events works in tests that do not care about analytics.
    static AnalyticsService& Current();
    static std::shared_ptr<AnalyticsService> CurrentShared();
    static void SetCurrent(std::shared_ptr<AnalyticsService> service);
};
