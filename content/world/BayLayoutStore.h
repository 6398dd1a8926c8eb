#pragma once
#include <string>

struct BayLayout;

// The bay layout of a data folder (bays.json, checked against world.json), read and checked once
// per run and kept, as the world layout is. Main thread only.
class BayLayoutStore {
public:
    static const BayLayout* Get(const std::string& dataDir, std::string* error = nullptr);
};
