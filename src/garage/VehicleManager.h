#pragma once
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "garage/RosterMap.h"
#include "garage/Trailer.h"
#include "garage/Vehicle.h"
#include "platform/runtime/Component.h"

// The garage's roster: which truck and trailer are on show, and the three coin operations of the
// garage (buy the shown truck, buy the shown trailer for it, raise one upgrade of it). It has no
// screen; the garage screen and tutorial reach it through GarageEvents and its class-wide queries.
//
// The roster state is class-wide and outlives the scene: the maps are rebuilt when the component
// wakes, the indices and the trailer list when its first frame shows the stored choice again.
// The order of `vehicles` must be the catalog's order: the purchase and upgrade prices are read
// from the catalog entry at the shown truck's position. Main thread only.
class VehicleManager : public Component {
public:
    // Authored: the trucks in display order, and a model for every trailer key any of them can
    // pull ("none" included, as the empty display).
    std::vector<Vehicle> vehicles;
    std::vector<Trailer> trailers;

    static constexpr int kMaxUpgradeLevel = 10;

    static bool IsVehiclePurchased();
    // "none" always counts as purchased.
    static bool IsTrailerPurchased();
    static int GetVehiclePurchasePrice();
    static int GetTrailerPurchasePrice();
    static int GetUpgradeLevel(UpgradeType upgradeType);
    // multiplier x (500 x level + 500), truncated toward zero, at the shown truck's current level.
    static int GetUpgradePrice(UpgradeType upgradeType);
    static int GetCurrentVehicleIndex() { return _currentVehicle; }
    static int GetCurrentTrailerIndex() { return _currentTrailer; }
    static int GetCountOfVehicles() { return static_cast<int>(_vehicles.size()); }
    static int GetCountOfTrailers() { return static_cast<int>(_availableTrailers.size()); }
    // The key of the shown truck and trailer ("" before the garage first showed one).
    static std::string CurrentVehicleKey();
    static std::string CurrentTrailerKey();
    // The trailer keys the shown truck can pull, "none" first.
    static const std::vector<std::string>& AvailableTrailers() { return _availableTrailers; }

    // Forgets the class-wide roster; only tests call it.
    static void ResetForTests();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    static void ChangeVehicle(const std::string& key);
    static void ChangeVehicleNext();
    static void ChangeVehiclePrevious();
    static void ChangeTrailer(const std::string& key);
    static void ChangeTrailerNext();
    static void ChangeTrailerPrevious();
    static void PurchaseVehicle(const std::string& unused);
    static void PurchaseTrailer(const std::string& unused);
    static void UpgradeVehicle(const std::string& key, UpgradeType upgradeType);

    static inline RosterMap<Vehicle> _vehicles;
    static inline RosterMap<Trailer> _trailers;
    static inline std::vector<std::string> _availableTrailers;
    static inline int _currentVehicle = 0;
    static inline int _currentTrailer = 0;
};
