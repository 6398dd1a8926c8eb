#include "content/scenes/Scenes.h"
#include "core/ApplicationManager.h"
#include "core/GlobalScripts.h"
#include "core/events/AdsEvents.h"
#include "core/events/GameEvents.h"
#include "core/events/GarageEvents.h"
#include "core/events/InputEvents.h"
#include "core/events/LocationEvents.h"
#include "core/events/MapEvents.h"
#include "core/events/SettingsEvents.h"
#include "save/PlayerData.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"

// The start-up scene holds the persistent application object. Its components are added in
// dependency order: the channels before anything that listens, the catalog before the save.
void RegisterStartupScene(const ContentOptions& options) {
    SceneManager::Register(kStartupSceneName, [options](Scene& scene) {
        GameObject* app = scene.CreateObject("Application");
        app->AddComponent<GlobalScripts>();
        app->AddComponent<GameEvents>();
        app->AddComponent<GarageEvents>();
        app->AddComponent<InputEvents>();
        app->AddComponent<LocationEvents>();
        app->AddComponent<MapEvents>();
        app->AddComponent<SettingsEvents>();
        app->AddComponent<AdsEvents>();
        app->AddComponent<ApplicationManager>();
        app->AddComponent<PlayerData>();
    });
}
