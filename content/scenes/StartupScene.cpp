#include "content/scenes/Scenes.h"
#include "core/ApplicationManager.h"
#include "core/GlobalScripts.h"
#include "core/events/EventChannels.h"
#include "economy/ResourceManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "save/PlayerData.h"
#include "services/AdsManager.h"
#include "services/ConsoleManager.h"
#include "services/FirebaseAnalyticsManager.h"
#include "services/FirebaseManager.h"
#include "services/InAppReviewController.h"
#include "services/InAppUpdateController.h"
#include "settings/SettingsManager.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialScript.h"

// The start-up scene holds the persistent application object. Its components are added in
// dependency order: the channels before anything that listens or raises, analytics before money
// moves, the records (which need the catalog, loaded before any scene) before production.
void RegisterStartupScene(const ContentOptions& options) {
    SceneManager::Register(kStartupSceneName, [options](Scene& scene) {
        GameObject* app = scene.CreateObject("Application");
        app->AddComponent<GlobalScripts>();
        EventChannels::AddTo(app);
        app->AddComponent<ApplicationManager>();
        app->AddComponent<SettingsManager>();           // the stored quality and volume from the first frame
        app->AddComponent<FirebaseAnalyticsManager>();  // before anything that changes money
        app->AddComponent<PlayerData>();                // the records, from the loaded catalog
        app->AddComponent<ResourceManager>();
        app->AddComponent<FirebaseManager>();
        app->AddComponent<AdsManager>();
        // The review client is made as it wakes, before the tutorial (added after it) can ask
        // for a review; the update check starts with the internet probe on the first frame.
        app->AddComponent<InAppReviewController>();
        app->AddComponent<InAppUpdateController>();
        // The tutorial after the services it reports to and asks for a review through; its sound
        // has a source of its own.
        app->AddComponent<AudioSource>();
        auto* tutorial = app->AddComponent<TutorialManager>();
        if (const std::vector<TutorialStep>* steps = TutorialScript::Get(options.dataDir)) tutorial->_steps = *steps;
        app->AddComponent<ConsoleManager>();
    });
}
