#pragma once
#include <string>

struct WorldLayout;

// The world layout of a data folder, read and checked once per run and kept: the World scene is
// built from it at every visit and the autodrive plans on its road graph while the scene lives.
// Main thread only.
class WorldLayoutStore {
public:
    // The layout of `dataDir`/world.json, or null with `error` naming the file, entry and field.
    static const WorldLayout* Get(const std::string& dataDir, std::string* error = nullptr);
};
