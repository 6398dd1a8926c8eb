#pragma once
#include <functional>
#include <string>

#include "core/GameTypes.h"
#include "platform/runtime/Component.h"

// Scene switching through the transition screen, pause, and the internet check. All of it is
// class-wide; the component sits on the persistent application object and records the game's
// version in the save when it is created. Main thread only.
class ApplicationManager : public Component {
public:
    ApplicationManager();

    static inline std::string nextSceneName;
    static inline bool showAdWhileLoading = false;
    // The address the internet check requests (a setting: the program's --probe-url).
    static inline std::string probeUrl = "http://example.com/";
    static constexpr float kProbeTimeoutSeconds = 5.0f;

    // Logs the switch, remembers the target and loads "Loading", which then loads the target.
    static void LoadScene(const std::string& sceneName, bool showAd);
    // Stores the pending loading-bay action and resource, then switches to "Location".
    static void LoadLocation(LocationAction action, ResourceType resourceType);
    // Stops (or resumes) game time and sound.
    static void SetPause(bool pause);
    // A routine for the caller to run; it ends by calling `result` once with the outcome.
    static Routine CheckInternetConnection(std::function<void(bool)> result);

    static void ResetForTests();
};
