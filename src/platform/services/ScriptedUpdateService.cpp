/*
 * Answers update requests from values fixed at construction and keeps a tally of the calls. The
 * mutex guards the counter and the list, so a test may read them while another thread makes
 * requests.
 */
#include "platform/services/ScriptedUpdateService.h"

UpdateService::InfoOperation ScriptedUpdateService::GetAppUpdateInfo() {
    auto op = std::make_shared<StoreOperation<AppUpdateInfoResult>>();
    {
        std::lock_guard lock(mutex_);
        ++infoRequests_;
    }
    // Outside the lock on purpose: `op` is still local and the scripted fields are const.
    op->Finish({infoSucceeds_, AppUpdateInfo{availability_, availability_ == UpdateAvailability::UpdateAvailable ? "9.9.9" : ""}});
    return op;
}

UpdateService::UpdateOperation ScriptedUpdateService::StartUpdate(const AppUpdateInfo& info,
                                                                  const AppUpdateOptions& options) {
    auto op = std::make_shared<StoreOperation<AppUpdateStatus>>();
    {
        std::lock_guard lock(mutex_);
        started_.push_back({info, options});
    }
    if (updateAnswer_) op->Finish(*updateAnswer_);
    return op;
}

int ScriptedUpdateService::infoRequests() const {
    std::lock_guard lock(mutex_);
    return infoRequests_;
}

// Returns a copy, so the caller can walk it while more updates are recorded.
std::vector<ScriptedUpdateService::Started> ScriptedUpdateService::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}
