#include "content/Content.h"

#include "content/scenes/Scenes.h"
#include "content/world/BayLayoutStore.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldLayoutStore.h"
#include "content/world/WorldPlaces.h"
#include "economy/GameData.h"
#include "tutorial/TutorialScript.h"

// The world and bay layouts are checked here too, so a broken file stops the start instead of
// leaving the first trip or the first loading in an empty scene; then the catalog and the world
// are checked against each other; the tutorial's step script last.
bool LoadGameContent(const std::string& dataDir, std::string* error) {
    if (!GameData::Load(dataDir, error)) return false;
    const WorldLayout* world = WorldLayoutStore::Get(dataDir, error);
    if (!world || !WorldPlaces::Check(*world, dataDir, error)) return false;
    return BayLayoutStore::Get(dataDir, error) != nullptr && TutorialScript::Get(dataDir, error) != nullptr;
}

void RegisterContent(const ContentOptions& options) {
    RegisterStartupScene(options);
    RegisterLoadingScene(options);
    RegisterGameScenes(options);
}
