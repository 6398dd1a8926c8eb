#include "content/world/WorldLayoutStore.h"

#include <map>
#include <memory>

#include "content/world/WorldLayout.h"

const WorldLayout* WorldLayoutStore::Get(const std::string& dataDir, std::string* error) {
    // Layouts are never dropped: a scene may hold a pointer into one until the run ends.
    static std::map<std::string, std::unique_ptr<WorldLayout>> layouts;
    auto it = layouts.find(dataDir);
    if (it != layouts.end()) return it->second.get();
    auto layout = WorldLayout::Load(dataDir + "/world.json", error);
    if (!layout) return nullptr;
    return layouts.emplace(dataDir, std::make_unique<WorldLayout>(std::move(*layout))).first->second.get();
}
