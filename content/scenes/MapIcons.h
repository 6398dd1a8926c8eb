#pragma once
#include <string>

// Generated badges of the map's destinations, one per building type: a round badge in the kind's
// colour with a white rim and a picture of the place ("map_garage": a shed with its door,
// "map_forest": pines, "map_coal_mine" / "map_ore_mine": a headframe over a heap of coal or ore,
// "map_sawmill": a saw blade over planks, "map_ironworks": a works with chimneys, "map_market": a
// stall with an awning; "map_source" and "map_factory" for any other key). Drawn in full colour
// (an image shows them untinted). Registered with the sprite library once; a picture that is
// already there is kept.
void RegisterMapIcons();

// The badge a destination of `key` shows ("map_<key>" when there is one, else its kind's).
std::string MapIconFor(const std::string& key, bool factory);
