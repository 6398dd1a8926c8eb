#pragma once
#include <string>

// The texts of the map popups. "<sprite=0>" draws the first sprite of the label's sprite set (a
// coin or the resource's icon); numbers are plain decimals without grouping.
class MapText {
public:
    // "<sprite=0> 25"
    static std::string SpriteAmount(long long value);
    // "<sprite=0> 3 / 12"
    static std::string SpriteAmountOf(long long value, long long needed);
    // "3 / 10 sec"
    static std::string SpeedLevel(long long level);
    // "80 <sprite=0>"
    static std::string SellPrice(long long value);
    // The upgrade price at `level`, or "MAX" at level 10 and above.
    static std::string UpgradePrice(long long level);
    // A catalog name as a popup's title ("forest" -> "FOREST").
    static std::string Header(const std::string& name);
};
