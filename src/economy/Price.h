#pragma once
#include <cstdint>

#include "core/GameTypes.h"

// A price as authored in the catalog. The game pays every price in coins and reads only `amount`.
struct Price {
    Currency currency = Currency::Coins;
    std::int32_t amount = 0;
};
