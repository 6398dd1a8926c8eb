/*
 * Keeps one replaceable factory for each service type and turns the services' enum values into
 * text. Create copies the installed factory under the slot's lock, releases the lock and then
 * calls the copy, or makes the local service when none is installed. SetFactory therefore affects
 * later Create calls and leaves services already made alone.
 */
#include <mutex>
#include <utility>

#include "platform/services/LocalReviewService.h"
#include "platform/services/LocalUpdateService.h"
#include "platform/services/ReviewService.h"
#include "platform/services/UpdateService.h"

namespace {

template <class Service>
struct FactorySlot {
    std::mutex mutex;
    typename Service::Factory factory;
};

// One slot per Service type, built on first use. That makes SetFactory usable from another file's
// static initialization, and the language makes the first call thread-safe.
template <class Service>
FactorySlot<Service>& Slot() {
    static FactorySlot<Service> slot;
    return slot;
}

}  // namespace

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::StoreNotFound:
            return "StoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::ErrorUnknown:
            return "ErrorUnknown";
    }
    // Reached by a value outside the enumerators, such as a cast integer. With no default in the
    // switch, a compiler can warn when a new enumerator lacks its case.
    return "ErrorUnknown";
}

std::string_view UpdateAvailabilityName(UpdateAvailability availability) {
    switch (availability) {
        case UpdateAvailability::Unknown:
            return "Unknown";
        case UpdateAvailability::UpdateNotAvailable:
            return "UpdateNotAvailable";
        case UpdateAvailability::UpdateAvailable:
            return "UpdateAvailable";
        case UpdateAvailability::DeveloperTriggeredUpdateInProgress:
            return "DeveloperTriggeredUpdateInProgress";
    }
    return "Unknown";
}

std::string_view AppUpdateStatusName(AppUpdateStatus status) {
    switch (status) {
        case AppUpdateStatus::Unknown:
            return "Unknown";
        case AppUpdateStatus::Failed:
            return "Failed";
        case AppUpdateStatus::Canceled:
            return "Canceled";
    }
    return "Unknown";
}

std::shared_ptr<ReviewService> ReviewService::Create() {
    // The copy lets the factory run unlocked: std::mutex is not recursive, so a factory that
    // called Create or SetFactory for this service would otherwise deadlock.
    ReviewService::Factory factory;
    {
        auto& slot = Slot<ReviewService>();
        std::lock_guard lock(slot.mutex);
        factory = slot.factory;
    }
    // An empty std::function tests false, so SetFactory({}) brings the local service back.
    return factory ? factory() : std::make_shared<LocalReviewService>();
}

void ReviewService::SetFactory(Factory factory) {
    auto& slot = Slot<ReviewService>();
    std::lock_guard lock(slot.mutex);
    slot.factory = std::move(factory);
}

std::shared_ptr<UpdateService> UpdateService::Create() {
    UpdateService::Factory factory;
    {
        auto& slot = Slot<UpdateService>();
        std::lock_guard lock(slot.mutex);
        factory = slot.factory;
    }
    return factory ? factory() : std::make_shared<LocalUpdateService>();
}

void UpdateService::SetFactory(Factory factory) {
    auto& slot = Slot<UpdateService>();
    std::lock_guard lock(slot.mutex);
    slot.factory = std::move(factory);
}
