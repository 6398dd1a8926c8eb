#include "content/scenes/Scenes.h"
#include "platform/runtime/SceneManager.h"

void RegisterGameScenes(const ContentOptions& options) {
    RegisterMapScene(options);
    for (const char* name : {"Garage", "World", "Location"})
        SceneManager::Register(name, [](Scene&) {});
}
