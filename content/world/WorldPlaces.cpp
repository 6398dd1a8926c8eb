/*
 * Compares keys in both directions and stops at the first mismatch: catalog sources, then
 * factories, are looked up among the world's points, then the points in those two tables.
 */
#include "content/world/WorldPlaces.h"

#include <filesystem>

#include "content/world/WorldLayout.h"
#include "economy/CatalogRules.h"
#include "economy/GameData.h"

bool WorldPlaces::Check(const WorldLayout& world, const std::string& dataDir, std::string* error) {
    const std::string catalogFile = (std::filesystem::path(dataDir) / GameData::kFileName).string();
    const std::string worldFile = (std::filesystem::path(dataDir) / "world.json").string();
    // Returns false so a check can report and leave in one statement; a null error loses only the
    // text.
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    auto needPoints = [&](const char* kind, const auto& table) {
        for (size_t i = 0; i < table.size(); ++i) {
            const std::string& key = table.At(i).first;
            if (!world.FindPoint(key))
                return fail(catalogFile + ": " + CatalogRules::Label(kind, i, key) + ": field \"key\": no point \"" +
                            key + "\" in " + worldFile);
        }
        return true;
    };
    // A missing source short-circuits the factory pass, so its message is not overwritten.
    if (!needPoints("sources", GameData::sources) || !needPoints("factories", GameData::factories)) return false;
    for (const WorldPoint& p : world.points) {
        // Exempt from the catalog lookup, but not required here: a world lacking either point
        // still passes.
        if (p.key == "garage" || p.key == "market") continue;
        if (!GameData::sources.Contains(p.key) && !GameData::factories.Contains(p.key))
            return fail(worldFile + ": point \"" + p.key + "\": field \"key\": no source or factory \"" + p.key +
                        "\" in " + catalogFile);
    }
    return true;
}
