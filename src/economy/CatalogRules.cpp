/*
 * Checks parsed catalog arrays for two sets of rules and stops at the first one broken. The
 * structural pass covers clashes between entries and inside a factory; the content pass covers the
 * entries that must exist and the keys that must or must not be used. The checks share one
 * pattern: remember where a value was first seen, then report a repeat with both positions. A
 * failing check passes its message and its false result through one helper, and the arrays are
 * only read.
 */
#include "economy/CatalogRules.h"

#include <map>

namespace {

// Returns false in every case, so a check can write the message and leave in one return statement.
// The message is written only if the caller passed a string to receive it.
bool Report(std::string* error, const std::string& entry, const std::string& field,
            const std::string& problem) {
    // An empty field drops the middle part, leaving `entry: problem`.
    if (error) *error = entry + (field.empty() ? "" : ": field \"" + field + "\"") + ": " + problem;
    return false;
}

// The caller owns `seen`, and that decides how far uniqueness reaches: passing one map to two
// calls makes both lists share a key space. With "forest" at sources[0] and again at factories[2],
// the second call reports `factories[2] "forest": field "key": duplicate key (first at
// sources[0])`.
template <class T>
bool CheckUniqueKeys(const char* kind, const std::vector<CatalogAsset<T>>& list,
                     std::map<std::string, std::string>& seen, std::string* error) {
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string label = CatalogRules::Label(kind, i, list[i].key);
        // emplace leaves an existing element alone, so on a repeat `it->second` still holds the
        // first position. That stored label omits the key because the message already shows it.
        auto [it, inserted] = seen.emplace(list[i].key, CatalogRules::Label(kind, i, {}));
        if (!inserted) return Report(error, label, "key", "duplicate key (first at " + it->second + ")");
    }
    return true;
}

}  // namespace

// Index 1 with key "tethys" gives `vehicles[1] "tethys"`; an empty key gives just `vehicles[1]`.
// The index counts from zero in authored order.
std::string CatalogRules::Label(const char* kind, size_t index, const std::string& key) {
    std::string label = std::string(kind) + "[" + std::to_string(index) + "]";
    if (!key.empty()) label += " \"" + key + "\"";
    return label;
}

bool CatalogRules::CheckStructure(const GameDataAssets& assets, std::string* error) {
    // Sources and factories share one key space: their records would share one stock.
    std::map<std::string, std::string> buildings;
    if (!CheckUniqueKeys("sources", assets.sources, buildings, error)) return false;
    if (!CheckUniqueKeys("factories", assets.factories, buildings, error)) return false;
    std::map<std::string, std::string> vehicles, trailers;
    if (!CheckUniqueKeys("vehicles", assets.vehicles, vehicles, error)) return false;
    if (!CheckUniqueKeys("trailers", assets.trailers, trailers, error)) return false;

    // Resources have no key string, so the type itself is the map key and its enumeration name
    // takes the key's place in the label.
    std::map<ResourceType, size_t> types;
    for (size_t i = 0; i < assets.resources.size(); ++i) {
        const ResourceType type = assets.resources[i].resourceType;
        auto [it, inserted] = types.emplace(type, i);
        if (!inserted)
            return Report(error, Label("resources", i, EnumName(type)), "resourceType",
                          "duplicate resource type (first at " + Label("resources", it->second, {}) + ")");
    }

    for (size_t i = 0; i < assets.factories.size(); ++i) {
        const auto& factory = assets.factories[i];
        const std::string label = Label("factories", i, factory.key);
        // Build compares each requirement with the whole stock on its own, so one type listed
        // twice would pass a check that the sum fails and drive the stock below zero.
        std::map<ResourceType, size_t> required;
        // With a stock of 7, two entries of 5 for one type would each pass alone, yet together
        // they take 10 and leave -3.
        for (size_t r = 0; r < factory.entry.buildingResources.size(); ++r) {
            const ResourceType type = factory.entry.buildingResources[r].type;
            auto [it, inserted] = required.emplace(type, r);
            if (!inserted)
                return Report(error, label, "buildingResources[" + std::to_string(r) + "].type",
                              EnumName(type) + " is already required by buildingResources[" +
                                  std::to_string(it->second) + "]");
        }
        // Declared inside the factory loop, so a product may be made by several factories but by
        // only one recipe within each.
        std::map<ResourceType, size_t> products;
        for (size_t r = 0; r < factory.entry.crafts.size(); ++r) {
            const auto& recipe = factory.entry.crafts[r];
            const std::string path = "crafts[" + std::to_string(r) + "]";
            // Availability is the minimum over the inputs; with none it has no value.
            if (recipe.import.empty())
                return Report(error, label, path + ".import", "empty: a recipe must consume something");
            auto [it, inserted] = products.emplace(recipe.export_.type, r);
            if (!inserted)
                return Report(error, label, path + ".export.type",
                              EnumName(recipe.export_.type) + " is already exported by crafts[" +
                                  std::to_string(it->second) + "]");
        }
    }
    return true;
}

// Does not repeat the structural rules, so a catalog with duplicate keys can pass here; Load runs
// CheckStructure first.
bool CatalogRules::CheckContent(const GameDataAssets& assets, std::string* error) {
    // Walks the enumeration rather than the authored list, so a member newly added to ResourceType
    // makes the catalog fail until it has an entry.
    for (const auto& member : EnumMembers<ResourceType>::list) {
        bool found = false;
        for (const auto& r : assets.resources) found = found || r.resourceType == member.value;
        if (!found)
            return Report(error, "resources", "resourceType", "no entry for " + std::string(member.name));
    }

    // Generic over the list because each kind has its own entry type; only `key` is read. `why`
    // ends up in the message, telling the catalog's author what depends on the missing entry.
    auto requireKey = [&](const char* kind, const auto& list, const char* key, const char* why) {
        for (const auto& asset : list)
            if (asset.key == key) return true;
        return Report(error, kind, "key", std::string("no entry \"") + key + "\" (" + why + ")");
    };
    if (!requireKey("sources", assets.sources, "forest", "the tutorial's source")) return false;
    if (!requireKey("factories", assets.factories, "sawmill", "the tutorial's factory")) return false;
    if (!requireKey("vehicles", assets.vehicles, "mimas", "the default truck")) return false;
    if (!requireKey("trailers", assets.trailers, "none", "driving without a trailer")) return false;

    // "market" and "garage" name places that have no entry; a building under either name
    // would be shadowed by the place.
    auto checkPlaces = [&](const char* kind, const auto& list) {
        // The comparison is exact, so a key that merely contains one of these words is accepted.
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].key == "market" || list[i].key == "garage")
                return Report(error, Label(kind, i, list[i].key), "key",
                              "\"" + list[i].key + "\" names a place without a catalog entry");
        return true;
    };
    if (!checkPlaces("sources", assets.sources) || !checkPlaces("factories", assets.factories)) return false;

    // Follows each key a vehicle offers to the trailers list. A key without an entry is reported
    // against the vehicle, whose position and key lead the message, with the unmatched trailer key
    // in the problem text.
    for (size_t i = 0; i < assets.vehicles.size(); ++i) {
        const auto& vehicle = assets.vehicles[i];
        for (const std::string& key : vehicle.entry.GetListOfAvailableTrailers()) {
            bool found = false;
            for (const auto& t : assets.trailers) found = found || t.key == key;
            if (!found)
                return Report(error, Label("vehicles", i, vehicle.key), "trailers",
                              "offers \"" + key + "\", which has no entry in trailers");
        }
    }
    return true;
}
