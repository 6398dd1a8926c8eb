#include "content/Content.h"

#include "content/scenes/Scenes.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldLayoutStore.h"
#include "content/world/WorldPlaces.h"
#include "economy/GameData.h"

// The world layout is checked here too, so a broken world file stops the start instead of
// leaving the first trip in an empty scene; then the two files are checked against each other.
bool LoadGameContent(const std::string& dataDir, std::string* error) {
    if (!GameData::Load(dataDir, error)) return false;
    const WorldLayout* world = WorldLayoutStore::Get(dataDir, error);
    return world && WorldPlaces::Check(*world, dataDir, error);
}

void RegisterContent(const ContentOptions& options) {
    RegisterStartupScene(options);
    RegisterLoadingScene(options);
    RegisterGameScenes(options);
}
