#pragma once
#include "content/world/SceneryLayout.h"
#include "content/world/WorldLayout.h"
#include "platform/render/SpriteLibrary.h"

// The map's land as one picture, painted from the same layout and scenery the World is built
// from: the land beyond the barrier with its hills, the drivable ground, the meadows, fields,
// dirt, wood floors and lakes, the trees as dots and the houses and barns as roofs. The roads and
// the destinations are drawn over it by the interface (sharp at any size).
//
// The picture covers `area` reference pixels of the map's content centred on the world's origin,
// at `scale` reference pixels per metre (x east to the right, z north upwards), in `width` x
// `height` pixels (rows from the top).
namespace MapPicture {

SpriteLibrary::Picture Paint(const WorldLayout& layout, const SceneryLayout& scenery, Vector2 area, float scale,
                             int width, int height);

}  // namespace MapPicture
