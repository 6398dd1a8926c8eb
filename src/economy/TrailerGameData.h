#pragma once
#include <string>

#include "core/GameTypes.h"
#include "economy/Price.h"

// A trailer set. Its key already names body and format; `type` and `format` are descriptive only.
struct TrailerGameData {
    std::string sprite;
    TrailerType type = TrailerType::None;
    TrailerFormat format = TrailerFormat::None;
    Price price;
};
