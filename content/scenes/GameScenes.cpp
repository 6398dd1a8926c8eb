#include "content/scenes/Scenes.h"
#include "platform/runtime/SceneManager.h"

void RegisterGameScenes(const ContentOptions& options) {
    RegisterGarageScene(options);
    RegisterMapScene(options);
    for (const char* name : {"World", "Location"}) SceneManager::Register(name, [](Scene&) {});
}
