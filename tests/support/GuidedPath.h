#pragma once

// The garage's purchases of the guided path as input-script lines, from a fresh save: mimas, its
// timber trailer, and one power upgrade. Scripts go on from the garage with their own lines.
inline constexpr const char* kGaragePurchases =
    "wait-scene Garage\n"
    "tap purchaseButton\n"
    "tap ChangeSection\n"
    "tap trailer_timber_hitch_single\n"
    "tap purchaseButton\n"
    "tap UpgradeVehicle:Power\n";
