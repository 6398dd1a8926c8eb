#include "content/Content.h"

#include "content/scenes/Scenes.h"
#include "content/world/WorldLayoutStore.h"
#include "economy/GameData.h"

// The world layout is checked here too, so a broken world file stops the start instead of
// leaving the first trip in an empty scene.
bool LoadGameContent(const std::string& dataDir, std::string* error) {
    return GameData::Load(dataDir, error) && WorldLayoutStore::Get(dataDir, error) != nullptr;
}

void RegisterContent(const ContentOptions& options) {
    RegisterStartupScene(options);
    RegisterLoadingScene(options);
    RegisterGameScenes(options);
}
