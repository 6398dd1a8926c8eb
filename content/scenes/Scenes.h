#pragma once
#include <string>
#include <vector>

#include "content/Content.h"

void RegisterStartupScene(const ContentOptions& options);
void RegisterLoadingScene(const ContentOptions& options);
void RegisterGameScenes(const ContentOptions& options);
// The garage and the map screens; registered by RegisterGameScenes.
void RegisterGarageScene(const ContentOptions& options);
void RegisterMapScene(const ContentOptions& options);
// "World" and the truck, trailer and cargo templates it spawns; registered by RegisterGameScenes.
void RegisterWorldScene(const ContentOptions& options);
// "Location": the loading bays, one variant per building.
void RegisterLocationScene(const ContentOptions& options);

// The generated pictures behind the transition screen, by sprite name.
const std::vector<std::string>& LoadingBackgrounds();
