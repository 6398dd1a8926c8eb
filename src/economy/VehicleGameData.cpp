/*
 * Builds trailer keys by joining a body name to a format suffix. Both methods walk the same two
 * tables, so they agree on spelling and order: formats outside, bodies inside. HitchSingle, for
 * example, gives trailer_timber_hitch_single, trailer_boards_hitch_single and
 * trailer_dump_hitch_single.
 */
#include "economy/VehicleGameData.h"

#include <array>
#include <utility>

namespace {
// Format flags in bit order with the key suffix of their trailer sets.
constexpr std::array<std::pair<TrailerFormat, const char*>, 7> kFormats{{
    {TrailerFormat::HitchSingle, "hitch_single"},
    {TrailerFormat::HitchDouble, "hitch_double"},
    {TrailerFormat::ShortSingle, "short_single"},
    {TrailerFormat::ShortDouble, "short_double"},
    {TrailerFormat::LongSingle, "long_single"},
    {TrailerFormat::LongShort, "long_short"},
    {TrailerFormat::ShortTriple, "short_triple"},
}};
constexpr std::array<const char*, 3> kBodies{"timber", "boards", "dump"};
}  // namespace

std::vector<std::string> VehicleGameData::TrailerKeysOf(TrailerFormat format) {
    std::vector<std::string> keys;
    for (const auto& [flag, suffix] : kFormats) {
        // Compares for equality, so a combination of two flags matches no row and yields an empty
        // list.
        if (flag != format) continue;
        for (const char* body : kBodies) keys.push_back(std::string("trailer_") + body + "_" + suffix);
    }
    return keys;
}

std::vector<std::string> VehicleGameData::GetListOfAvailableTrailers() const {
    // Starting with this entry keeps the list from ever being empty, which VehicleManager relies
    // on when it falls back to the front element. A truck with two format flags gets 1 + 2 x 3 = 7
    // entries.
    std::vector<std::string> list{"none"};
    for (const auto& [flag, suffix] : kFormats) {
        if (!HasFlag(trailers, flag)) continue;
        for (const char* body : kBodies) list.push_back(std::string("trailer_") + body + "_" + suffix);
    }
    return list;
}
