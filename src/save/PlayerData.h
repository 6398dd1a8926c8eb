#pragma once
#include <string>

#include "platform/runtime/Component.h"
#include "save/CargoData.h"
#include "save/FactoryData.h"
#include "save/GeneralData.h"
#include "save/PointData.h"
#include "save/RecordMap.h"
#include "save/SettingsData.h"
#include "save/SourceData.h"
#include "save/VehicleData.h"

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

    // One record per catalog key, in catalog order (`PlayerData::sources["forest"].Produce()`).
    static inline RecordMap<SourceData> sources;
    static inline RecordMap<FactoryData> factories;
    static inline RecordMap<VehicleData> vehicles;

    // Makes the records of every source, factory and vehicle of the catalog, which must be
    // filled first. A second filling fails on the keys already present: it logs an error,
    // returns false and keeps the records there are.
    static bool FillRecords(std::string* error = nullptr);

    // Empties the record maps. Tests only.
    static void ResetForTests();

protected:
    // The component is made once per run, after the catalog: it fills the record maps.
    void Awake() override;
};
