#pragma once

#include "platform/runtime/Component.h"
#include "save/CargoData.h"
#include "save/GeneralData.h"
#include "save/PointData.h"
#include "save/SettingsData.h"

// The holder of the player's saved state, on the persistent application object. Its data is
// class-wide: one view each over the store (`PlayerData::general.Coins()`), which hold nothing
// themselves, so they exist from the first use of the class and need no reset. The per-building
// and per-vehicle record maps (`sources`, `factories`, `vehicles`) sit beside them, filled once
// per run after the catalog.
class PlayerData : public Component {
public:
    static inline GeneralData general;
    static inline PointData point;
    static inline CargoData cargo;
    static inline SettingsData settings;
};
