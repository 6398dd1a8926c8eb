/*
 * Runs world files through WorldLayout::Load: the shipped one as it stands, and others broken on
 * purpose. A good file gives a layout whose points are then checked for their geometry; a bad one
 * gives an empty result and an error that holds the path, the entry and the field. The broken
 * files go into a temporary directory, made from literal JSON, from the parsed shipped file or
 * from its text. Several cases address the shipped entries by index or key, so reordering its
 * nodes, points or scenery can change what they test.
 */
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "content/world/WorldLayout.h"
#include "support/TestRuntime.h"

namespace {

std::string DataFile(const std::string& name) { return std::string(HAULROAD_SOURCE_DATA_DIR) + "/" + name; }

TEST(WorldLayoutTest, ShippedWorldHasReachablePointsWithSpawnsOutsideTheirTriggers) {
    std::string error;
    auto world = WorldLayout::Load(DataFile("world.json"), &error);
    // An assertion that ends the test, because everything below dereferences world.
    ASSERT_TRUE(world) << error;
    ASSERT_NE(world->FindPoint("garage"), nullptr);
    ASSERT_NE(world->FindPoint("forest"), nullptr);
    for (const auto& p : world->points) {
        // The truck is placed outside the trigger (a trip never ends on arrival of its own spawn),
        // facing away from the building, and its trailers just behind it.
        const float spawnToTrigger = glm::distance(p.vehicleSpawn.position, p.trigger.position);
        // The distance between the centres is held against the whole depth of the trigger, not
        // half of it: a depth of 10 asks for a spawn more than 10 away.
        EXPECT_GT(spawnToTrigger, p.triggerSize.z) << p.key;
        const Vector3 forward = p.vehicleSpawn.rotation() * math::Forward;
        // The vector runs from the building to the spawn. A positive dot product means the truck's
        // heading is less than 90 degrees off that direction, so it looks away from the building.
        EXPECT_GT(glm::dot(forward, p.vehicleSpawn.position - p.building), 0.0f) << p.key;
        EXPECT_NEAR(glm::distance(p.trailerSpawn.position, p.vehicleSpawn.position), WorldLayout::kTrailerSpawnBehind,
                    1e-3)
            << p.key;
        // The distance above would also fit a trailer in front of the truck; the negative sign
        // puts it behind.
        EXPECT_LT(glm::dot(forward, p.trailerSpawn.position - p.vehicleSpawn.position), 0.0f) << p.key;
    }
}

TEST(WorldLayoutTest, BrokenFilesNameTheEntryAndTheField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each expected text is a fragment of the message. Two cases show how small the difference can
    // be: the spur case has a road of length 10, too short for the spur, where others use 100. In
    // the unreachable case the roads a-b and c-d share no node, so no way leads from the garage at
    // a to the forest at c.
    const Case cases[] = {
        {"{", "malformed JSON at line 1, column 2"},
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
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it. A named stream could still hold the text in its buffer.
        std::ofstream(path) << c.json;
        std::string error;
        EXPECT_FALSE(WorldLayout::Load(path, &error)) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

// The shipped world broken one field at a time: every number has a range, and the places the
// game names in code must be there.
TEST(WorldLayoutTest, EveryNumberHasARangeAndTheFixedPlacesMustBeThere) {
    using nlohmann::json;
    std::ifstream in(DataFile("world.json"));
    const json shipped = json::parse(in);
    // Returns the change as a function so that it fits breakIt. The key is captured as a pointer,
    // which is fine for string literals, as they live as long as the program. Keys are unique in a
    // world that loads, so one entry goes at most.
    auto erasePoint = [](const char* key) {
        return [key](json& w) {
            auto& points = w["points"];
            for (size_t i = 0; i < points.size(); ++i)
                if (points[i]["key"] == key) points.erase(i);
        };
    };
    struct Case {
        const char* what;
        // Changes a parsed world in place. Writing through operator[] adds a key that is not
        // there, so a misspelt field name would add a field instead of breaking one.
        std::function<void(json&)> breakIt;
        const char* expected;
    };
    // The limits for positions follow from the world's size, half of it to each side. The shipped
    // size of 1000 allows -500 to 500, so a node at 501 is refused; a size of 700 allows only -350
    // to 350, so a shipped node that was fine before now falls outside. The value 1e300 fits a
    // double but not a float, and must get the same range message as 1e9.
    const Case cases[] = {
        {"negative size", [](json& w) { w["size"] = -1000; },
         "world: field \"size\": must be at least 200 and at most 20000, found -1000"},
        {"size beyond reason", [](json& w) { w["size"] = 1e9; }, "world: field \"size\": must be at least 200"},
        {"size beyond a float", [](json& w) { w["size"] = 1e300; }, "world: field \"size\": must be at least 200"},
        {"no road width", [](json& w) { w["roadWidth"] = 0; }, "world: field \"roadWidth\": must be at least 3"},
        {"node off the terrain", [](json& w) { w["nodes"][3]["x"] = 501; },
         "nodes[3]: field \"x\": must be at least -500 and at most 500, found 501"},
        {"node off a smaller terrain", [](json& w) { w["size"] = 700; },
         "field \"z\": must be at least -350 and at most 350"},
        {"flat building", [](json& w) { w["points"][1]["buildingSize"][1] = 0; },
         "point \"forest\": field \"buildingSize[1]\": must be at least 1"},
        {"building beyond reason", [](json& w) { w["points"][2]["buildingSize"][0] = 1e6; },
         "point \"sawmill\": field \"buildingSize[0]\": must be at least 1 and at most 200"},
        {"scenery off the terrain", [](json& w) { w["scenery"][0]["position"][2] = -2000; },
         "scenery[0]: field \"position[2]\": must be at least -500 and at most 500"},
        {"scenery in the sky", [](json& w) { w["scenery"][0]["position"][1] = 5000; },
         "scenery[0]: field \"position[1]\": must be at least -100 and at most 1000"},
        {"scenery of no size", [](json& w) { w["scenery"][1]["size"][0] = -3; },
         "scenery[1]: field \"size[0]\": must be at least 0.1"},
        {"heading beyond a turn", [](json& w) { w["scenery"][0]["heading"] = 1e20; },
         "scenery[0]: field \"heading\": must be at least -360 and at most 360"},
        {"no forest", erasePoint("forest"), "world: field \"points\": no point \"forest\""},
        {"no sawmill", erasePoint("sawmill"), "world: field \"points\": no point \"sawmill\""},
        {"no market", erasePoint("market"), "world: field \"points\": no point \"market\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case breaks its own copy, so no change carries over into the next one and the error
        // has a single cause.
        json world = shipped;
        c.breakIt(world);
        TempDir dir;
        const std::string path = dir.file("world.json");
        std::ofstream(path) << world.dump(2);
        std::string error;
        EXPECT_FALSE(WorldLayout::Load(path, &error));
        EXPECT_NE(error.find(path + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(WorldLayoutTest, AFieldGivenTwiceIsRefused) {
    std::ifstream in(DataFile("world.json"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string size = "\"size\": 1000,";
    // The search text depends on the exact spacing in the shipped file. If it were not found,
    // replace would throw on the invalid position, so the test stops here first.
    ASSERT_NE(text.find(size), std::string::npos);
    // The field is doubled in the text because a parsed JSON object keeps a key only once. The
    // file then reads "size": 1000, "size": -1000, with the second value out of range as well.
    text.replace(text.find(size), size.size(), size + " \"size\": -1000,");
    TempDir dir;
    const std::string path = dir.file("world.json");
    std::ofstream(path) << text;
    std::string error;
    EXPECT_FALSE(WorldLayout::Load(path, &error));
    // The whole message is compared: the repetition is what gets reported, not the range of the
    // second value.
    EXPECT_EQ(error, path + ": world: field \"size\": given twice in one object");
}

}  // namespace
