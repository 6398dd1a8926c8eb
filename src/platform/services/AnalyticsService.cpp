/*
 * Keeps the one analytics service of the process behind a mutex and hands it out, with a
 * do-nothing service in its place while none is set. The lookup copies a shared pointer under the
 * lock, so a holder keeps its service alive even when another replaces it meanwhile. Dependency
 * statuses get their names here too.
 */
#include "platform/services/AnalyticsService.h"

#include <mutex>
#include <utility>

namespace {

class NullAnalyticsService : public AnalyticsService {
public:
    void CheckAndFixDependenciesAsync(DependencyCallback onResult) override {
        // Runs on the calling thread, before this returns; an empty callback is skipped because
        // calling an empty std::function throws.
        if (onResult) onResult(DependencyStatus::UnavailableMissing);
    }
    void SetAnalyticsCollectionEnabled(bool) override {}
    void SetCrashlyticsCollectionEnabled(bool) override {}
    void LogEvent(std::string_view) override {}
    void LogEvent(std::string_view, std::string_view, std::string_view) override {}
    void LogEvent(std::string_view, std::string_view, int) override {}
};

struct Slot {
    std::mutex mutex;
    std::shared_ptr<AnalyticsService> current;
    std::shared_ptr<AnalyticsService> fallback = std::make_shared<NullAnalyticsService>();
};

Slot& TheSlot() {
    static Slot slot;
    return slot;
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return "UnavailableOther";
}

AnalyticsService& AnalyticsService::Current() {
    // The temporary shared pointer ends with this statement, so the reference lasts only as long
    // as something else, normally the slot, owns the service.
    return *CurrentShared();
}

std::shared_ptr<AnalyticsService> AnalyticsService::CurrentShared() {
    Slot& slot = TheSlot();
    std::lock_guard lock(slot.mutex);
    return slot.current ? slot.current : slot.fallback;
}

void AnalyticsService::SetCurrent(std::shared_ptr<AnalyticsService> service) {
    Slot& slot = TheSlot();
    std::shared_ptr<AnalyticsService> previous;
    {
        std::lock_guard lock(slot.mutex);
        // A null service empties the slot, which brings the fallback back.
        previous = std::exchange(slot.current, std::move(service));
    }
    // The previous service (and the join of its worker) goes outside the lock.
}
