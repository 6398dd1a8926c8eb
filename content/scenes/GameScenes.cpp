#include "content/scenes/Scenes.h"
#include "platform/runtime/SceneManager.h"

void RegisterGameScenes(const ContentOptions&) {
    for (const char* name : {"Garage", "Map", "World", "Location"})
        SceneManager::Register(name, [](Scene&) {});
}
