#include "core/GlobalScripts.h"

#include "core/ApplicationManager.h"
#include "platform/runtime/GameObject.h"
#include "save/PlayerData.h"

void GlobalScripts::Awake() {
    if (instance && instance != this) {
        duplicate_ = true;
        GameObject::Destroy(this);
        return;
    }
    instance = this;
    GameObject::DontDestroyOnLoad(gameObject());
}

void GlobalScripts::Start() {
    if (duplicate_) return;
    // "Loading" is the way to a scene, not a place to stay: it shows and leads on to the usual choice.
    if (!startSceneOverride.empty() && startSceneOverride != "Loading") {
        ApplicationManager::LoadScene(startSceneOverride, false);
        return;
    }
    if (PlayerData::general.CurrentPosition() == "garage") ApplicationManager::LoadScene("Garage", false);
    else ApplicationManager::LoadScene("Map", false);
}

void GlobalScripts::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GlobalScripts::ResetForTests() {
    instance = nullptr;
    startSceneOverride.clear();
}
