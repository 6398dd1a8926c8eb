#pragma once
#include <memory>

#include "platform/runtime/Component.h"
#include "platform/services/UpdateService.h"

// Once per launch (when it starts, on the application object): runs the internet check and,
// online and off the development host (DevelopmentHost), asks the store's update service whether
// there is a newer version; if there is, starts the immediate update, which replaces the running
// game when it succeeds. Offline, nothing is asked of the store. Failures end in a log line (a
// failed information request in silence); none reaches the player. Main thread.
class InAppUpdateController : public Component {
public:
    static UpdateService* appUpdateManager() { return _appUpdateManager.get(); }
    static void ResetForTests();

protected:
    void Start() override;

private:
    Routine CheckForUpdate();
    Routine UpdateCheck();

    static inline std::shared_ptr<UpdateService> _appUpdateManager;
};
