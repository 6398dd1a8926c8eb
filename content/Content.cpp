#include "content/Content.h"

#include "content/scenes/Scenes.h"
#include "economy/GameData.h"

bool LoadGameContent(const std::string& dataDir, std::string* error) { return GameData::Load(dataDir, error); }

void RegisterContent(const ContentOptions& options) {
    RegisterStartupScene(options);
    RegisterLoadingScene(options);
    RegisterGameScenes(options);
}
