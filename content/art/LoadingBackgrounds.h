#pragma once

// Paints the transition screen's background pictures and registers them with the sprite library
// under the names LoadingBackgrounds() lists.
void RegisterLoadingBackgrounds();
