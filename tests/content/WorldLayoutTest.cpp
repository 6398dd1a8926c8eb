#include <fstream>

#include <gtest/gtest.h>

#include "content/world/WorldLayout.h"
#include "support/TestRuntime.h"

namespace {

std::string DataFile(const std::string& name) { return std::string(HAULROAD_SOURCE_DATA_DIR) + "/" + name; }

TEST(WorldLayoutTest, ShippedWorldHasReachablePointsWithSpawnsOutsideTheirTriggers) {
    std::string error;
    auto world = WorldLayout::Load(DataFile("world.json"), &error);
    ASSERT_TRUE(world) << error;
    ASSERT_NE(world->FindPoint("garage"), nullptr);
    ASSERT_NE(world->FindPoint("forest"), nullptr);
    for (const auto& p : world->points) {
        // The truck is placed outside the trigger (a trip never ends on arrival of its own spawn),
        // facing away from the building, and its trailers just behind it.
        const float spawnToTrigger = glm::distance(p.vehicleSpawn.position, p.trigger.position);
        EXPECT_GT(spawnToTrigger, p.triggerSize.z) << p.key;
        const Vector3 forward = p.vehicleSpawn.rotation() * math::Forward;
        EXPECT_GT(glm::dot(forward, p.vehicleSpawn.position - p.building), 0.0f) << p.key;
        EXPECT_NEAR(glm::distance(p.trailerSpawn.position, p.vehicleSpawn.position), WorldLayout::kTrailerSpawnBehind,
                    1e-3)
            << p.key;
        EXPECT_LT(glm::dot(forward, p.trailerSpawn.position - p.vehicleSpawn.position), 0.0f) << p.key;
    }
}

TEST(WorldLayoutTest, BrokenFilesNameTheEntryAndTheField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"roads": [], "points": []})", "field \"nodes\": missing"},
        {R"({"nodes": [{"id": "a", "x": 0, "z": 0}, {"id": "a", "x": 1, "z": 1}], "roads": [], "points": []})",
         "node \"a\": field \"id\": duplicate"},
        {R"({"nodes": [{"id": "a", "x": 0, "z": 0}], "roads": [["a", "b"]], "points": []})",
         "roads[0]: field \"nodes\": unknown node id"},
        {R"({"nodes": [{"id": "a", "x": 0, "z": 0}, {"id": "b", "x": 0, "z": 100}], "roads": [["a", "b"]],
             "points": [{"key": "garage", "node": "a"}, {"key": "garage", "node": "b"}]})",
         "point \"garage\": field \"key\": duplicate"},
        {R"({"nodes": [{"id": "a", "x": 0, "z": 0}, {"id": "b", "x": 0, "z": 10}], "roads": [["a", "b"]],
             "points": [{"key": "garage", "node": "a"}]})",
         "point \"garage\": field \"node\": the spur road is shorter"},
        {R"({"nodes": [{"id": "a", "x": 0, "z": 0}, {"id": "b", "x": 0, "z": 100}, {"id": "c", "x": 500, "z": 0},
                       {"id": "d", "x": 500, "z": 100}], "roads": [["a", "b"], ["c", "d"]],
             "points": [{"key": "garage", "node": "a"}, {"key": "forest", "node": "c"}]})",
         "point \"forest\": field \"node\": not reachable"},
        {R"({"nodes": [{"id": "a", "x": "far", "z": 0}], "roads": [], "points": []})",
         "nodes[0]: field \"x\": not a number"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("world.json");
        std::ofstream(path) << c.json;
        std::string error;
        EXPECT_FALSE(WorldLayout::Load(path, &error)) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

}  // namespace
