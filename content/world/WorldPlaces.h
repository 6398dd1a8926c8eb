#pragma once
#include <string>

struct WorldLayout;

// The world layout and the catalog name the same places: every source and factory of the
// catalog has its point in the world (or a trip there could never start), and every point of the
// world other than "garage" and "market" is a source or a factory of the catalog (or its map
// popup would look up an entry that is not there). Checked once at start-up, after both files
// have been read, with the tables of GameData filled.
class WorldPlaces {
public:
    // False with `error` naming the file, the entry and the field of the first mismatch.
    static bool Check(const WorldLayout& world, const std::string& dataDir, std::string* error);
};
