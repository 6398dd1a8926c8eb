/*
 * Builds the popups' label strings; none of these functions keeps state.
 */
#include "map/MapText.h"

#include <cctype>

#include "map/SourceUpgrade.h"

std::string MapText::SpriteAmount(long long value) {
    return "<sprite=0> " + std::to_string(value);
}

std::string MapText::SpriteAmountOf(long long value, long long needed) {
    return "<sprite=0> " + std::to_string(value) + " / " + std::to_string(needed);
}

std::string MapText::SpeedLevel(long long level) {
    return std::to_string(level) + " / 10 sec";
}

std::string MapText::SellPrice(long long value) {
    return std::to_string(value) + " <sprite=0>";
}

std::string MapText::UpgradePrice(long long level) {
    // The top level is caught first, as it has no next step to price: level 9 still shows a price,
    // level 10 shows MAX.
    if (level >= SourceUpgrade::kMaxLevel) return "MAX";
    return SpriteAmount(SourceUpgrade::Price(level));
}

std::string MapText::Header(const std::string& name) {
    std::string out = name;
    // toupper is undefined for most negative values, which a plain char can hold, hence the cast.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
