#pragma once
#include <string>

#include "core/GameTypes.h"

// A truck's progress: ownership, its trailer, what trailers it owns, upgrade levels and odometer,
// under "gm_vehicle_" + key + .... A view over the store that holds only its key. Trailer
// ownership belongs to the pair (truck, trailer). Main thread only.
class VehicleData {
public:
    explicit VehicleData(std::string key) : key_(std::move(key)) {}

    const std::string& Key() const { return key_; }

    // "_purchased", default false.
    bool IsPurchased() const;
    void SetIsPurchased(bool value);
    // "_trailer", default "none". For the selected truck, the same stored value as
    // SelectedTrailer of the general view.
    std::string Trailer() const;
    void SetTrailer(std::string_view value);
    // "_upgrade_power", "_upgrade_handling", "_upgrade_brakes", "_upgrade_fuel", default 0.
    int PowerLevel() const;
    void SetPowerLevel(int value);
    int HandlingLevel() const;
    void SetHandlingLevel(int value);
    int BrakesLevel() const;
    void SetBrakesLevel(int value);
    int FuelLevel() const;
    void SetFuelLevel(int value);
    // "_odometer", default 0: whole metres driven.
    int Odometer() const;
    void SetOdometer(int value);

    // True for "none"; otherwise the stored ownership of that trailer for this truck.
    bool IsTrailerPurchased(const std::string& trailerKey) const;
    // Marks the truck bought, selects it and logs "unlock_vehicle_" + key. The caller has paid.
    void UnlockVehicle();
    // Marks the trailer owned by this truck, selects it and logs "unlock_vehicle_" + key +
    // "_trailer" with "trailer" = the trailer key. Called on the selected truck's record.
    void UnlockTrailer(const std::string& trailerKey);

    // -1 for a value outside the enumeration.
    int GetUpgradeLevel(UpgradeType upgradeType) const;
    // A value outside the enumeration is ignored.
    void SetUpgradeLevel(UpgradeType upgradeType, int value);

private:
    std::string StoreKey(std::string_view suffix) const;
    std::string key_;
};
