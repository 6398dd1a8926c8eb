#pragma once
#include "platform/services/UpdateService.h"

// The game's own update service on a computer, where there is no store: it writes to the log
// what a store would do and answers at once that there is no newer version (the running build is
// the newest there is). Asked to update anyway, it reports the update failed, as control coming
// back from an immediate update means. Main thread.
class LocalUpdateService : public UpdateService {
public:
    InfoOperation GetAppUpdateInfo() override;
    UpdateOperation StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options) override;
};
