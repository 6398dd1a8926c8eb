#pragma once
#include <mutex>
#include <optional>
#include <vector>

#include "platform/services/UpdateService.h"

// Test double: answers the update information with a scripted outcome at once, and records every
// update started with its options. A started update either reports `updateAnswer` at once or, with
// none, never answers (the new version took over, as a successful immediate update does).
class ScriptedUpdateService : public UpdateService {
public:
    explicit ScriptedUpdateService(bool infoSucceeds = true,
                                   UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable,
                                   std::optional<AppUpdateStatus> updateAnswer = AppUpdateStatus::Failed)
        : infoSucceeds_(infoSucceeds), availability_(availability), updateAnswer_(updateAnswer) {}

    InfoOperation GetAppUpdateInfo() override;
    UpdateOperation StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options) override;

    struct Started {
        AppUpdateInfo info;
        AppUpdateOptions options;
    };
    int infoRequests() const;
    std::vector<Started> started() const;

private:
    const bool infoSucceeds_;
    const UpdateAvailability availability_;
    const std::optional<AppUpdateStatus> updateAnswer_;
    mutable std::mutex mutex_;
    int infoRequests_ = 0;
    std::vector<Started> started_;
};
