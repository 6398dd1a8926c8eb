#pragma once
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "economy/Price.h"

// A truck: what it can pull, what it costs, and the physics ranges its upgrade levels move in.
struct VehicleGameData {
    TrailerFormat trailers = TrailerFormat::None;
    Price purchasePrice;
    float upgradePriceMultiplier = 1.0f;
    float trailerPriceMultiplier = 1.0f;
    float minEnginePower = 100.0f;
    float maxEnginePower = 600.0f;
    float minHandling = 90.0f;
    float maxHandling = 180.0f;
    float minBrakeForce = 5000.0f;
    float maxBrakeForce = 55000.0f;

    // "none" first, then timber, boards and dump of every format flag set in `trailers`, in the
    // order of the flags' bits. A new list on every call.
    std::vector<std::string> GetListOfAvailableTrailers() const;

    // The three keys that one format flag stands for (empty for None or a value that is not a
    // single format flag).
    static std::vector<std::string> TrailerKeysOf(TrailerFormat format);
};
