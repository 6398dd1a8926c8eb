#include "content/Content.h"

#include "content/scenes/Scenes.h"
#include "content/world/BayLayoutStore.h"
#include "content/world/WorldLayoutStore.h"
#include "economy/GameData.h"

// The world and bay layouts are checked here too, so a broken file stops the start instead of
// leaving the first trip or the first loading in an empty scene.
bool LoadGameContent(const std::string& dataDir, std::string* error) {
    return GameData::Load(dataDir, error) && WorldLayoutStore::Get(dataDir, error) != nullptr &&
           BayLayoutStore::Get(dataDir, error) != nullptr;
}

void RegisterContent(const ContentOptions& options) {
    RegisterStartupScene(options);
    RegisterLoadingScene(options);
    RegisterGameScenes(options);
}
