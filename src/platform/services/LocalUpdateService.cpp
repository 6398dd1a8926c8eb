/*
 * Logs what a store would do, then answers each update call with an operation that is finished
 * before it is returned. Nothing is kept between calls.
 */
#include "platform/services/LocalUpdateService.h"

#include "platform/log/EngineLog.h"

UpdateService::InfoOperation LocalUpdateService::GetAppUpdateInfo() {
    EngineLog::Write(LogSeverity::Info, "[LocalUpdateService/GetAppUpdateInfo]: no store on this computer; a "
                                        "store would look for a newer version of the game now");
    auto op = std::make_shared<StoreOperation<AppUpdateInfoResult>>();
    op->Finish({true, AppUpdateInfo{UpdateAvailability::UpdateNotAvailable, {}}});
    return op;
}

UpdateService::UpdateOperation LocalUpdateService::StartUpdate(const AppUpdateInfo&, const AppUpdateOptions& options) {
    EngineLog::Write(LogSeverity::Info, std::string("[LocalUpdateService/StartUpdate]: a store would start the ") +
                                            (options.immediate ? "immediate" : "flexible") +
                                            " update now; there is none to install here");
    auto op = std::make_shared<StoreOperation<AppUpdateStatus>>();
    // The answer is the same whatever was passed in: the info is not looked at, and the options
    // change only the wording of the log line.
    op->Finish(AppUpdateStatus::Failed);
    return op;
}
