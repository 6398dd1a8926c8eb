#include "content/Content.h"

#include "content/scenes/Scenes.h"

bool LoadGameContent(const std::string& dataDir, std::string* error) { return true; }

void RegisterContent(const ContentOptions& options) {
    RegisterStartupScene(options);
    RegisterLoadingScene(options);
    RegisterGameScenes(options);
}
