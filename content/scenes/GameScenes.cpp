#include "content/scenes/Scenes.h"
#include "platform/runtime/SceneManager.h"

void RegisterGameScenes(const ContentOptions& options) {
    RegisterGarageScene(options);
    RegisterMapScene(options);
    RegisterWorldScene(options);
    SceneManager::Register("Location", [](Scene&) {});
}
