#include "core/ApplicationManager.h"

#include "core/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/net/WebRequest.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "platform/store/KeyValueStore.h"
#include "save/PlayerData.h"

ApplicationManager::ApplicationManager() {
    KeyValueStore::Current().SetString("gm_app_version", HAULROAD_VERSION);
}

void ApplicationManager::LoadScene(const std::string& sceneName, bool showAd) {
    // An unknown scene would leave the player on the transition screen for good: stay instead.
    if (!SceneManager::IsRegistered(sceneName)) {
        Tarnwick::Log::Error("There is no \"" + sceneName + "\" scene to load");
        return;
    }
    // The transition screen loads its target: as the target it would load itself for good.
    if (sceneName == "Loading") {
        Tarnwick::Log::Error("The \"Loading\" scene is the way to a scene, not one to load");
        return;
    }
    Tarnwick::Log::Info("Loading the \"" + sceneName + "\" scene");
    nextSceneName = sceneName;
    showAdWhileLoading = showAd;
    SceneManager::LoadScene("Loading");
}

void ApplicationManager::LoadLocation(LocationAction action, ResourceType resourceType) {
    PlayerData::point.SetAction(action);
    PlayerData::point.SetResource(resourceType);
    LoadScene("Location", true);
}

void ApplicationManager::SetPause(bool pause) {
    Time::SetTimeScale(pause ? 0.0f : 1.0f);
    if (pause) AudioSystem::Get().Pause();
    else AudioSystem::Get().Resume();
}

Routine ApplicationManager::CheckInternetConnection(std::function<void(bool)> result) {
    Tarnwick::Log::Info("Checking Internet availability...");
    // The request lives in this routine's frame: abandoning the routine releases (aborts) it.
    WebRequest request;
    request.Start(probeUrl, kProbeTimeoutSeconds);
    co_await WaitUntil([&request] { return request.isDone(); });
    if (request.succeeded()) {
        Tarnwick::Log::Info("Internet connection is available!");
        result(true);
    } else {
        Tarnwick::Log::Info("Internet connection is not availabe!");
        result(false);
    }
}

void ApplicationManager::ResetForTests() {
    nextSceneName.clear();
    showAdWhileLoading = false;
}
