/*
 * Checks the loading bays' data file against the world layout it belongs to. The first test loads
 * the shipped file and measures each yard: where the truck, trailer, parking place, exit and drop
 * zone lie relative to the lane and the loading area. The other two damage a copy of that file,
 * one through the parsed document and one through its text, write it to a temporary folder and
 * expect the load to fail with a message that names the path and the trouble. The damaged copies
 * are loaded against the unchanged shipped world, so the bay file is what gets refused.
 */
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/world/BayLayout.h"
#include "content/world/WorldLayout.h"
#include "support/TestRuntime.h"

namespace {

using nlohmann::json;

std::string DataFile(const std::string& name) { return std::string(HAULROAD_SOURCE_DATA_DIR) + "/" + name; }

WorldLayout ShippedWorld() {
    std::string error;
    auto world = WorldLayout::Load(DataFile("world.json"), &error);
    EXPECT_TRUE(world) << error;
    // A failed load has already been recorded as a test failure; the empty layout lets the caller
    // go on without dereferencing an empty result.
    return world ? *world : WorldLayout{};
}

json ShippedBays() {
    std::ifstream in(DataFile("bays.json"));
    return json::parse(in);
}

// Works in the ground plane: height is ignored and `size.y` is the extent along z. The sides are
// taken as parallel to the axes, and the edge counts as inside: for a size of 6 by 20 around the
// origin, x = 3, z = 10 is in and z = 10.5 is out.
bool Inside(const Vector3& p, const BayRect& r) {
    return std::abs(p.x - r.position.x) <= r.size.x * 0.5f && std::abs(p.z - r.position.z) <= r.size.y * 0.5f;
}

// Distance from `p` to the lane's centre line.
float OffLane(const std::vector<Vector3>& lane, const Vector3& p) {
    // Stays this large for a lane of fewer than two points, so the closeness checks then fail.
    float best = 1e30f;
    for (size_t i = 0; i + 1 < lane.size(); ++i) {
        // Multiplying by (1, 0, 1) drops the height, which leaves a distance on the ground.
        const Vector3 a = lane[i] * Vector3(1, 0, 1), b = lane[i + 1] * Vector3(1, 0, 1), q = p * Vector3(1, 0, 1);
        // `t` is how far along the segment the nearest point lies, held to 0..1 so that it cannot
        // leave the ends. For a segment from (0, 0, 0) to (0, 0, 10), the point (3, 0, 4) gives t
        // = 0.4 and a distance of 3.
        const float t = std::clamp(glm::dot(q - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        best = std::min(best, glm::length(q - (a + (b - a) * t)));
    }
    return best;
}

TEST(BayLayoutTest, EveryBuildingButTheGarageHasABayWhoseLaneLeadsThroughTheLoadingAreaToTheExit) {
    const WorldLayout world = ShippedWorld();
    std::string error;
    auto bays = BayLayout::Load(DataFile("bays.json"), world, &error);
    ASSERT_TRUE(bays) << error;
    for (const WorldPoint& p : world.points) {
        if (p.key == "garage") {
            EXPECT_EQ(bays->Find(p.key), nullptr);
            continue;
        }
        const BayVariant* bay = bays->Find(p.key);
        ASSERT_NE(bay, nullptr) << p.key;
        const BayYard& y = bay->yard;
        // The truck starts on the lane, short of the loading area, facing into the yard, with its
        // trailers behind it; where it parks for loading is on the lane inside the area, and the
        // exit stands on the lane further on.
        EXPECT_LT(OffLane(y.road, y.vehicleSpawn.position), 0.5f) << p.key;
        EXPECT_FALSE(Inside(y.vehicleSpawn.position, y.loadingArea)) << p.key;
        EXPECT_TRUE(Inside(y.parkAt, y.loadingArea)) << p.key;
        EXPECT_LT(OffLane(y.road, y.parkAt), 0.5f) << p.key;
        EXPECT_LT(OffLane(y.road, y.exit.position), 0.5f) << p.key;
        // The sign of a dot product with this direction tells ahead from behind, whatever heading
        // the spawn has.
        const Vector3 ahead = y.vehicleSpawn.rotation() * math::Forward;
        EXPECT_GT(glm::dot(ahead, y.loadingArea.position - y.vehicleSpawn.position), 0.0f) << p.key;
        EXPECT_LT(glm::dot(ahead, y.trailerSpawn.position - y.vehicleSpawn.position), 0.0f) << p.key;
        // About ten metres of driving bring the truck's nose into the area.
        const float toArea = glm::dot(ahead, y.loadingArea.position - y.vehicleSpawn.position) - y.loadingArea.size.y * 0.5f;
        // `toArea` runs along the heading to the area's near edge: a centre 20 m ahead and a depth
        // of 16 m give 20 - 8 = 12, within the accepted 0 to 14.
        EXPECT_GT(toArea, 0.0f) << p.key;
        EXPECT_LT(toArea, 14.0f) << p.key;
        // The drop zone lies beyond the belt's head, where the reversed belt ends.
        EXPECT_LT(glm::distance(y.dropZone.position, y.conveyorFrom), glm::distance(y.dropZone.position, y.conveyorTo))
            << p.key;
        EXPECT_FALSE(bay->title.empty());
    }
}

TEST(BayLayoutTest, BrokenFilesNameTheEntryAndTheField) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        // Searched for as a part of the message, so the wording around it may change freely.
        const char* expected;
    };
    const Case cases[] = {
        {"a world point without a bay", [](json& d) { d["bays"].erase(1); }, "no bay for the world's point \"sawmill\""},
        {"a bay for no point", [](json& d) { d["bays"][0]["key"] = "moon"; }, "bay \"moon\": field \"key\": no point"},
        {"a bay for the garage", [](json& d) { d["bays"][0]["key"] = "garage"; }, "the garage has no loading bay"},
        {"a bay twice", [](json& d) { d["bays"].push_back(d["bays"][0]); }, "bay \"forest\": field \"key\": duplicate"},
        {"an unknown style", [](json& d) { d["bays"][2]["style"] = "castle"; }, "field \"style\": unknown style"},
        {"a sign it cannot write", [](json& d) { d["bays"][0]["title"] = "Forest!"; }, "field \"title\""},
        {"a ground colour that is none", [](json& d) { d["bays"][0]["ground"] = "green"; }, "field \"ground\""},
        {"a road width out of range", [](json& d) { d["yard"]["roadWidth"] = 1e30; }, "field \"roadWidth\": out of range"},
        {"a negative ground", [](json& d) { d["yard"]["ground"] = json::array({-1000, 100}); }, "field \"ground\": out of range"},
        {"a road of one point", [](json& d) { d["yard"]["road"] = json::array({json::array({0, 0, 0})}); }, "field \"road\""},
        {"a spawn in the exit",
         [](json& d) { d["bays"][3]["yard"] = {{"vehicleSpawn", {{"position", d["yard"]["exit"]["position"]}, {"heading", 0}}}}; },
         "bay \"ore_mine\": field \"vehicleSpawn\": too close to the exit"},
        {"parking outside the area", [](json& d) { d["yard"]["parkAt"] = json::array({40, 0, 40}); }, "field \"parkAt\": outside"},
        {"a crane off the ground", [](json& d) { d["yard"]["crane"]["position"] = json::array({400, 0, 0}); }, "field \"crane\": lies off"},
        {"a heading that is text", [](json& d) { d["yard"]["exit"]["heading"] = "south"; }, "field \"exit.heading\": not a number"},
        {"a missing conveyor", [](json& d) { d["yard"].erase("conveyor"); }, "field \"conveyor\": missing"},
    };
    const WorldLayout world = ShippedWorld();
    for (const Case& c : cases) {
        // Read afresh for each case, because `edit` changes the document in place and damage must
        // not add up.
        json doc = ShippedBays();
        c.edit(doc);
        TempDir dir;
        const std::string path = dir.file("bays.json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before `Load` opens it.
        std::ofstream(path) << doc.dump(2);
        std::string error;
        EXPECT_FALSE(BayLayout::Load(path, world, &error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(path), std::string::npos) << c.what << ": " << error;
    }
}

// A field given twice would keep one value unseen: the file is refused instead.
TEST(BayLayoutTest, AFieldGivenTwiceInOneObjectIsRefused) {
    // Edited as text because a parsed `json` object holds one value per key and could not carry
    // the duplicate.
    std::ifstream in(DataFile("bays.json"));
    std::string text(std::istreambuf_iterator<char>(in), {});
    const size_t at = text.find("\"roadWidth\": 8,");
    // The search depends on the exact spelling and value in the shipped file. If that changes, the
    // test ends here, before `insert` is given `npos` and throws.
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "\"roadWidth\": 12, ");
    TempDir dir;
    const std::string path = dir.file("bays.json");
    std::ofstream(path) << text;
    std::string error;
    EXPECT_FALSE(BayLayout::Load(path, ShippedWorld(), &error));
    EXPECT_NE(error.find("given twice"), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

}  // namespace
