#include "content/scenes/Scenes.h"
#include "platform/runtime/SceneManager.h"

void RegisterGameScenes(const ContentOptions& options) {
    RegisterGarageScene(options);
    for (const char* name : {"Map", "World", "Location"}) SceneManager::Register(name, [](Scene&) {});
}
