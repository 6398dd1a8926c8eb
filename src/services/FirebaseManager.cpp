/*
 * Starts the dependency check and returns without waiting for it. The worker's callback switches
 * collection on or logs the failure, then publishes the status. The main thread can poll that
 * status at any time.
 */
#include "services/FirebaseManager.h"

#include <string>

#include "core/Log.h"

void FirebaseManager::Awake() {
    Tarnwick::Log::Info("Initializing FirebaseManager...");
    AnalyticsService* service = AnalyticsService::CurrentShared().get();
    // The callback gets its own share of the atomic instead of the component, so the store below
    // stays valid after the component is destroyed.
    std::shared_ptr<std::atomic<int>> result = result_;
    // `service` stays valid while the callback runs: the service joins its worker before it goes.
    service->CheckAndFixDependenciesAsync([service, result](DependencyStatus status) {
        // Worker thread: the service and the log only.
        if (status == DependencyStatus::Available) {
            service->SetAnalyticsCollectionEnabled(true);
            Tarnwick::Log::Info("Firebase Analytics has been enabled");
            service->SetCrashlyticsCollectionEnabled(true);
            Tarnwick::Log::Info("Firebase Crashlytics has been enabled");
            Tarnwick::Log::Info("FirebaseManager is initialized!");
        } else {
            Tarnwick::Log::Error("Could not resolve all Firebase dependencies: " +
                                 std::string(DependencyStatusName(status)));
        }
        // Stored last: with the acquire load in DependencyResult, a reader that sees "available"
        // also sees the switching done.
        result->store(static_cast<int>(status), std::memory_order_release);
    });
}

std::optional<DependencyStatus> FirebaseManager::DependencyResult() const {
    const int value = result_->load(std::memory_order_acquire);
    if (value == kNoAnswer) return std::nullopt;
    return static_cast<DependencyStatus>(value);
}
