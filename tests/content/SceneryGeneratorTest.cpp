#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "content/world/SceneryGenerator.h"
#include "content/world/WorldLayout.h"
#include "support/TestRuntime.h"

namespace {

using nlohmann::json;

std::string DataFile(const std::string& name) { return std::string(HAULROAD_SOURCE_DATA_DIR) + "/" + name; }

Vector2 Xz(const Vector3& v) { return {v.x, v.z}; }

// Worked out here again, not taken from the generator, so a fault in its own checks shows.
float SegmentDistance(const Vector2& p, const Vector2& a, const Vector2& b) {
    const Vector2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

float BoxDistance(const Vector2& p, const Vector3& centre, const Vector3& size, float headingDeg) {
    const float h = glm::radians(headingDeg);
    const Vector2 along(std::sin(h), std::cos(h)), across(std::cos(h), -std::sin(h));
    const Vector2 d = p - Xz(centre);
    const float dx = std::max(std::abs(glm::dot(d, across)) - size.x * 0.5f, 0.0f);
    const float dz = std::max(std::abs(glm::dot(d, along)) - size.z * 0.5f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

bool InsidePolygon(const std::vector<Vector2>& poly, const Vector2& p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

// What a disc of `radius` at `at` must keep clear of: the asphalt and its shoulder, the truck and
// its longest trailer set at the spawn poses, the loading area (trigger volume), the building and
// the gate over the spur. Returns what it is on, or empty.
std::string OnSomething(const WorldLayout& w, const Vector2& at, float radius) {
    const auto& nodes = w.roads.nodes();
    for (const auto& r : w.roads.roads())
        if (SegmentDistance(at, Xz(nodes[r.a].position), Xz(nodes[r.b].position)) < r.width * 0.5f + 1.2f + radius)
            return "road " + nodes[r.a].id + "-" + nodes[r.b].id;
    for (const WorldPoint& p : w.points) {
        // The truck (8 m) at its spawn, the trailer set (up to 28 m) behind it along the spur.
        const Vector3 back = p.vehicleSpawn.rotation() * Vector3(0, 0, -1);
        if (SegmentDistance(at, Xz(p.vehicleSpawn.position) - Xz(back) * 5.0f,
                            Xz(p.vehicleSpawn.position) + Xz(back) * 30.0f) < 2.0f + radius)
            return p.key + " spawn";
        if (BoxDistance(at, p.trigger.position, p.triggerSize, p.trigger.heading) < radius) return p.key + " loading area";
        if (BoxDistance(at, p.building, p.buildingSize, p.trigger.heading) < radius) return p.key + " building";
        // The gate stands over the spur near its end: posts a metre outside the asphalt.
        const int node = *w.roads.FindNode(p.node);
        if (glm::length(at - Xz(nodes[node].position)) < 30.0f + radius &&
            SegmentDistance(at, Xz(nodes[node].position), Xz(p.vehicleSpawn.position)) < 9.0f + radius)
            return p.key + " gate";
    }
    const float half = w.size * 0.5f;
    if (std::abs(at.x) + radius > half || std::abs(at.y) + radius > half) return "off the terrain";
    return {};
}

void ExpectNothingOnTheWay(const WorldLayout& w, const SceneryLayout& s, const std::string& name) {
    for (size_t i = 0; i < s.items.size(); ++i) {
        const SceneryItem& item = s.items[i];
        const std::string on = OnSomething(w, Xz(item.position), item.radius);
        EXPECT_TRUE(on.empty()) << name << ": item " << i << " (kind " << int(item.kind) << ") at " << item.position.x
                                << ", " << item.position.z << " is on " << on;
    }
    for (const ScenerySign& sign : s.signs) {
        const std::string on = OnSomething(w, Xz(sign.position), sign.radius);
        EXPECT_TRUE(on.empty()) << name << ": sign at " << sign.position.x << ", " << sign.position.z << " is on " << on;
    }
    for (const SceneryArea& a : s.areas) {
        if (a.kind != SceneryArea::Kind::Water && a.kind != SceneryArea::Kind::Field) continue;
        ASSERT_GE(a.outline.size(), 3u) << name;
        // Its edge clear of everything, every 1 m...
        for (size_t i = 0; i < a.outline.size(); ++i) {
            const Vector2 p = a.outline[i], q = a.outline[(i + 1) % a.outline.size()];
            const int steps = std::max(1, static_cast<int>(glm::length(q - p)));
            for (int k = 0; k < steps; ++k) {
                const std::string on = OnSomething(w, p + (q - p) * (static_cast<float>(k) / steps), 0.0f);
                EXPECT_TRUE(on.empty()) << name << ": the edge of area kind " << int(a.kind) << " crosses " << on;
            }
        }
        // ... and no road, spawn or building inside it.
        const auto& nodes = w.roads.nodes();
        for (const auto& r : w.roads.roads())
            for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
                const Vector2 p = glm::mix(Xz(nodes[r.a].position), Xz(nodes[r.b].position), t);
                EXPECT_FALSE(InsidePolygon(a.outline, p)) << name << ": road " << nodes[r.a].id << " runs through area kind "
                                                          << int(a.kind);
            }
        for (const WorldPoint& p : w.points)
            EXPECT_FALSE(InsidePolygon(a.outline, Xz(p.building)) || InsidePolygon(a.outline, Xz(p.vehicleSpawn.position)))
                << name << ": " << p.key << " lies in area kind " << int(a.kind);
    }
    for (const SceneryHill& h : s.hills) {
        // A hill never reaches the drivable ground: its foot is outside the terrain's square.
        const Vector2 d = glm::max(glm::abs(h.centre) - Vector2(w.size * 0.5f), Vector2(0.0f));
        EXPECT_GE(glm::length(d), h.radius) << name << ": a hill reaches the terrain";
    }
}

// A world of `spurs` places round a ring road with a cross road through its middle, the
// nodes jittered by `seed`.
json RingWorld(float size, int spurs, float roadWidth, unsigned seed) {
    json w;
    w["size"] = size;
    w["roadWidth"] = roadWidth;
    json nodes = json::array(), roads = json::array(), points = json::array();
    const float ring = size * 0.28f;
    const float spur = std::min(120.0f, size * 0.5f - ring - 12.0f);
    unsigned state = seed;
    auto jitter = [&] {
        state = state * 1664525u + 1013904223u;
        return (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * size * 0.05f;
    };
    static const char* const keys[] = {"garage", "forest", "sawmill", "market", "coal_mine", "ore_mine", "ironworks"};
    for (int i = 0; i < spurs; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(spurs);
        const std::string id = "r" + std::to_string(i);
        nodes.push_back({{"id", id}, {"x", std::cos(a) * ring + jitter()}, {"z", std::sin(a) * ring + jitter()}});
        nodes.push_back({{"id", id + "_end"}, {"x", std::cos(a) * (ring + spur)}, {"z", std::sin(a) * (ring + spur)}});
        roads.push_back({id, "r" + std::to_string((i + 1) % spurs)});
        roads.push_back({id, id + "_end"});
        points.push_back({{"key", keys[i % 7] + (i >= 7 ? std::to_string(i) : std::string())}, {"node", id + "_end"}});
    }
    nodes.push_back({{"id", "mid"}, {"x", 0}, {"z", 0}});
    roads.push_back({"mid", "r0"});
    roads.push_back({"mid", "r" + std::to_string(spurs / 2)});
    w["nodes"] = nodes;
    w["roads"] = roads;
    w["points"] = points;
    return w;
}

TEST(SceneryGeneratorTest, NothingStandsOnARoadAGateASpawnOrALoadingArea) {
    struct Case {
        const char* name;
        float size;
        int spurs;
        float roadWidth;
        unsigned layoutSeed, scenerySeed;
    };
    const Case cases[] = {
        {"shipped", 0, 0, 0, 0, SceneryGenerator::kDefaultSeed},
        {"shipped, another seed", 0, 0, 0, 0, 7},
        {"small crowded ring", 420, 7, 8, 1, 3},
        {"wide roads", 900, 7, 16, 2, 4},
        {"big ring with many places", 1600, 11, 9, 3, 5},
    };
    for (const Case& c : cases) {
        std::optional<WorldLayout> world;
        std::string error;
        TempDir dir;
        if (c.size == 0) {
            world = WorldLayout::Load(DataFile("world.json"), &error);
        } else {
            const std::string path = dir.file("world.json");
            std::ofstream(path) << RingWorld(c.size, c.spurs, c.roadWidth, c.layoutSeed).dump();
            world = WorldLayout::Load(path, &error);
        }
        ASSERT_TRUE(world) << c.name << ": " << error;
        const SceneryLayout s = SceneryGenerator::Generate(*world, c.scenerySeed);
        // A world with land on it: trees, houses, signs at the junctions.
        EXPECT_GT(s.items.size(), 100u) << c.name;
        EXPECT_FALSE(s.signs.empty()) << c.name;
        EXPECT_EQ(s.hills.empty(), false) << c.name;
        ExpectNothingOnTheWay(*world, s, c.name);
    }
}

TEST(SceneryGeneratorTest, TheSameLayoutAndSeedGiveTheSameWorld) {
    std::string error;
    auto world = WorldLayout::Load(DataFile("world.json"), &error);
    ASSERT_TRUE(world) << error;
    auto key = [](const SceneryLayout& s) {
        std::string k;
        for (const auto& i : s.items)
            k += std::to_string(int(i.kind)) + ":" + std::to_string(i.position.x) + "," + std::to_string(i.position.z) +
                 "," + std::to_string(i.heading) + "," + std::to_string(i.scale) + ";";
        for (const auto& a : s.areas)
            for (const auto& p : a.outline) k += std::to_string(p.x) + "," + std::to_string(p.y) + ";";
        for (const auto& sign : s.signs)
            for (const auto& line : sign.lines) k += line + ";";
        return k;
    };
    const std::string once = key(SceneryGenerator::Generate(*world, 11));
    EXPECT_EQ(once, key(SceneryGenerator::Generate(*world, 11)));
    EXPECT_NE(once, key(SceneryGenerator::Generate(*world, 12)));
    // The shipped world has its lake, its wood round the forest and its fields.
    const SceneryLayout shipped = SceneryGenerator::Generate(*world);
    int water = 0, forest = 0, fields = 0;
    for (const auto& a : shipped.areas) {
        water += a.kind == SceneryArea::Kind::Water;
        forest += a.kind == SceneryArea::Kind::Forest;
        fields += a.kind == SceneryArea::Kind::Field;
    }
    EXPECT_EQ(water, 1);
    EXPECT_GE(forest, 1);
    EXPECT_GE(fields, 2);
    const WorldPoint* forestPoint = world->FindPoint("forest");
    int treesNearForest = 0;
    for (const auto& i : shipped.items)
        treesNearForest += i.kind == SceneryItem::Kind::Tree && glm::distance(i.position, forestPoint->building) < 140.0f;
    EXPECT_GT(treesNearForest, 100);
}

// Every junction's signs name the places down its roads, with the way to turn.
TEST(SceneryGeneratorTest, JunctionSignsNameThePlacesEachWayLeads) {
    std::string error;
    auto world = WorldLayout::Load(DataFile("world.json"), &error);
    ASSERT_TRUE(world) << error;
    const SceneryLayout s = SceneryGenerator::Generate(*world);
    // The sign before ring_s for a driver leaving the garage: the forest lies left (west), the
    // coal mine right (east), the market straight on (north).
    const Vector3 garageExit = world->FindPoint("garage")->vehicleSpawn.position;
    const ScenerySign* leaving = nullptr;
    for (const auto& sign : s.signs)
        if (glm::distance(sign.position, garageExit) < 30.0f && std::abs(sign.heading) < 1.0f) leaving = &sign;
    ASSERT_NE(leaving, nullptr);
    auto has = [&](const std::string& line) {
        return std::find(leaving->lines.begin(), leaving->lines.end(), line) != leaving->lines.end();
    };
    EXPECT_TRUE(has("< FOREST"));
    EXPECT_TRUE(has("> COAL MINE"));
    EXPECT_TRUE(has("^ MARKET"));
    EXPECT_FALSE(has("< GARAGE") || has("> GARAGE") || has("^ GARAGE"));
}

}  // namespace
