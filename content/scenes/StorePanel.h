#pragma once
class StoreUI;

// Builds the rewards screen, closed, on a canvas of its own ("StoreCanvas") above the screen's
// popups, in the scene being built. A screen binds a button of its own to `Open()` of the result;
// the map screen's is "OpenStore".
StoreUI* BuildStorePanel(int sortOrder = 20);
