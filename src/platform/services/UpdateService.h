#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services/StoreOperation.h"

// Whether the store has a newer version of the game than the one running.
enum class UpdateAvailability {
    Unknown,
    UpdateNotAvailable,
    UpdateAvailable,
    DeveloperTriggeredUpdateInProgress,  // an update started earlier is still running
};

std::string_view UpdateAvailabilityName(UpdateAvailability availability);

struct AppUpdateInfo {
    UpdateAvailability availability = UpdateAvailability::Unknown;
    std::string availableVersion;  // the store's version, when it has one
};

struct AppUpdateInfoResult {
    bool succeeded = false;  // false: the store could not be asked; `info` means nothing then
    AppUpdateInfo info;
};

// How to update: the immediate flow takes over the screen until the new version replaces the
// running one; asset packs of the old version may or may not be deleted on the way.
struct AppUpdateOptions {
    bool immediate = true;
    bool allowAssetPackDeletion = false;
    static AppUpdateOptions ImmediateAppUpdateOptions(bool allowAssetPackDeletion = false) {
        return {true, allowAssetPackDeletion};
    }
};

// How a started update ended. An immediate update that succeeds never answers: the store
// replaces the running application.
enum class AppUpdateStatus { Unknown, Failed, Canceled };

std::string_view AppUpdateStatusName(AppUpdateStatus status);

// The client of the store's in-app update service: ask whether there is a newer version, and
// start an update to it. Threading as ReviewService: called on the main thread, returning at
// once; the operations are finished on any thread and read on the main thread.
class UpdateService {
public:
    using InfoOperation = std::shared_ptr<StoreOperation<AppUpdateInfoResult>>;
    using UpdateOperation = std::shared_ptr<StoreOperation<AppUpdateStatus>>;
    using Factory = std::function<std::shared_ptr<UpdateService>()>;

    virtual ~UpdateService() = default;

    virtual InfoOperation GetAppUpdateInfo() = 0;
    virtual UpdateOperation StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options) = 0;

    // Makes a client: by the installed factory, else the local stand-in (LocalUpdateService).
    static std::shared_ptr<UpdateService> Create();
    static void SetFactory(Factory factory);
};
