/*
 * Loads a data directory's bay layout on first request and returns the same object for later ones.
 */
#include "content/world/BayLayoutStore.h"

#include <map>
#include <memory>

#include "content/world/BayLayout.h"
#include "content/world/WorldLayoutStore.h"

const BayLayout* BayLayoutStore::Get(const std::string& dataDir, std::string* error) {
    // Never dropped: a scene may hold a pointer into one until the run ends.
    static std::map<std::string, std::unique_ptr<BayLayout>> layouts;
    auto it = layouts.find(dataDir);
    if (it != layouts.end()) return it->second.get();
    // The world layout comes first because the bays are checked against it.
    const WorldLayout* world = WorldLayoutStore::Get(dataDir, error);
    if (!world) return nullptr;
    auto layout = BayLayout::Load(dataDir + "/bays.json", *world, error);
    // A failure is not stored, so the next call tries again.
    if (!layout) return nullptr;
    return layouts.emplace(dataDir, std::make_unique<BayLayout>(std::move(*layout))).first->second.get();
}
