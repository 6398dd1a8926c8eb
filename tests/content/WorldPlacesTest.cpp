/*
 * Checks that loading the game's content fails when the catalog and the world disagree about
 * places, and that the error starts with the file to look at. Each case parses both shipped files,
 * changes at most one of them, writes the pair into a temporary folder beside copies of the other
 * data files, and loads that folder. The first case changes nothing and must load, which shows
 * that the later refusals come from the changes.
 */
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "economy/GameData.h"
#include "support/TestRuntime.h"

using nlohmann::json;

namespace {

json ShippedFile(const char* name) {
    std::ifstream in(std::string(HAULROAD_SOURCE_DATA_DIR) + "/" + name);
    return json::parse(in);
}

class WorldPlacesTest : public ::testing::Test {
protected:
    void SetUp() override { GameData::ResetForTests(); }
    void TearDown() override { GameData::ResetForTests(); }
};

// The catalog and the world must name the same places, or the start stops naming the mismatch.
TEST_F(WorldPlacesTest, TheCatalogAndTheWorldMustNameTheSamePlaces) {
    struct Case {
        const char* what;
        std::function<void(json& catalog, json& world)> breakIt;
        const char* file;      // the file the message names first
        const char* expected;  // empty: the start goes on
    };
    auto erasePoint = [](json& world, const char* key) {
        auto& points = world["points"];
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i]["key"] == key) points.erase(i);
    };
    const Case cases[] = {
        {"the shipped files", [](json&, json&) {}, "", ""},
        {"a source with no point",
         [](json& catalog, json&) {
             // The new source lands at index 3, behind the three shipped ones, and the expected
             // message names that index. Adding a source to the shipped catalog shifts it.
             catalog["sources"].push_back({{"key", "quarry"}, {"producedResource", "Ore"}, {"defaultCapacity", 5}});
         },
         "catalog.json", "sources[3] \"quarry\": field \"key\": no point \"quarry\" in "},
        {"a factory with no point", [&](json&, json& world) { erasePoint(world, "ironworks"); }, "catalog.json",
         "factories[1] \"ironworks\": field \"key\": no point \"ironworks\" in "},
        {"a point with no entry",
         [](json&, json& world) {
             // The point gets a node and a road to the centre as well, so that it is reachable and
             // the missing catalog entry is its only fault.
             world["nodes"].push_back({{"id", "quarry_end"}, {"x", 120}, {"z", 100}});
             world["roads"].push_back({"centre", "quarry_end"});
             world["points"].push_back({{"key", "quarry"}, {"node", "quarry_end"}});
         },
         "world.json", "point \"quarry\": field \"key\": no source or factory \"quarry\" in "},
        {"no sawmill point", [&](json&, json& world) { erasePoint(world, "sawmill"); }, "world.json",
         "no point \"sawmill\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that loads, as the first one does, leaves GameData filled, and the next must not
        // start from that.
        GameData::ResetForTests();
        json catalog = ShippedFile("catalog.json"), world = ShippedFile("world.json");
        c.breakIt(catalog, world);
        TempDir dir;
        std::ofstream(dir.file("catalog.json")) << catalog.dump(2);
        std::ofstream(dir.file("world.json")) << world.dump(2);
        // These two are copied unchanged, so the folder differs from the shipped data only in the
        // catalog and the world.
        std::filesystem::copy_file(std::string(HAULROAD_SOURCE_DATA_DIR) + "/bays.json", dir.file("bays.json"));
        std::filesystem::copy_file(std::string(HAULROAD_SOURCE_DATA_DIR) + "/tutorial.json", dir.file("tutorial.json"));
        std::string error;
        const bool loaded = LoadGameContent(dir.path().string(), &error);
        if (*c.expected == '\0') {
            EXPECT_TRUE(loaded) << error;
            continue;
        }
        EXPECT_FALSE(loaded);
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the message begins with the file's path.
        EXPECT_EQ(error.rfind(dir.file(c.file) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
