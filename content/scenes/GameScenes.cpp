#include "content/scenes/Scenes.h"
#include "platform/runtime/SceneManager.h"

void RegisterGameScenes(const ContentOptions& options) {
    for (const char* name : {"Garage", "Map", "Location"})
        SceneManager::Register(name, [](Scene&) {});
    RegisterWorldScene(options);
}
