/*
 * Registers the garage, map, world and location scenes, passing each the same options.
 */
#include "content/scenes/Scenes.h"

void RegisterGameScenes(const ContentOptions& options) {
    RegisterGarageScene(options);
    RegisterMapScene(options);
    RegisterWorldScene(options);
    RegisterLocationScene(options);
}
