#include "services/InAppUpdateController.h"

#include "core/ApplicationManager.h"
#include "core/Log.h"
#include "platform/services/DevelopmentHost.h"

void InAppUpdateController::Start() {
    StartRoutine(CheckForUpdate());
}

Routine InAppUpdateController::CheckForUpdate() {
    bool online = false;
    co_await ApplicationManager::CheckInternetConnection([&online](bool ok) { online = ok; });
    if (!online) {
        Tarnwick::Log::Warning("Internet connection in unavailable");
        co_return;
    }
    Tarnwick::Log::Info("Internet connection is available");
    if (!DevelopmentHost::IsActive()) co_await UpdateCheck();
}

Routine InAppUpdateController::UpdateCheck() {
    _appUpdateManager = UpdateService::Create();
    // Held here for the routine's life: a reset between its waits cannot pull the client away.
    std::shared_ptr<UpdateService> service = _appUpdateManager;
    UpdateService::InfoOperation request = service->GetAppUpdateInfo();
    if (!request->isDone()) co_await WaitUntil([op = request.get()] { return op->isDone(); });
    const AppUpdateInfoResult answer = request->result();
    if (!answer.succeeded) co_return;
    if (answer.info.availability == UpdateAvailability::UpdateNotAvailable) {
        Tarnwick::Log::Info("No new updates found");
        co_return;
    }
    if (answer.info.availability != UpdateAvailability::UpdateAvailable) co_return;
    Tarnwick::Log::Info("New update is available!");
    // The update runs in this same routine, and the waits capture plain pointers: GCC 12
    // destroys a lambda made inside a co_await expression twice, which a captured shared_ptr
    // would not survive.
    UpdateService::UpdateOperation update =
        service->StartUpdate(answer.info, AppUpdateOptions::ImmediateAppUpdateOptions(/*allowAssetPackDeletion=*/false));
    if (!update->isDone()) co_await WaitUntil([op = update.get()] { return op->isDone(); });
    // A successful immediate update never comes back here: the new version has replaced this one.
    Tarnwick::Log::Error("In-app update is failed!");
}

void InAppUpdateController::ResetForTests() {
    _appUpdateManager.reset();
}
