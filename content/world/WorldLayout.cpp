/*
 * Reads a world's JSON file into a WorldLayout and refuses it at the first fault, with a message
 * naming the file, the entry and the field. Load runs in a fixed order: sizes, nodes, roads,
 * points, optional scenery, then checks on the whole. Each stage leans on the one before, since
 * roads look up node ids and points take their facing from their road. Reader fetches and checks
 * single values and throws LayoutError on a bad one; Load turns that into an empty result, so no
 * half-filled layout gets out.
 */
#include "content/world/WorldLayout.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/json/JsonFile.h"

using nlohmann::json;

// Only the turn about +y is stored, so a pose never pitches or rolls.
Quaternion WorldPose::rotation() const { return math::Euler({0.0f, heading, 0.0f}); }

// A linear search for the exact key. The pointer goes into `points`, so adding or removing points
// can leave it dangling; null means no such key.
const WorldPoint* WorldLayout::FindPoint(const std::string& key) const {
    for (const auto& p : points)
        if (p.key == key) return &p;
    return nullptr;
}

namespace {

// Both ends are allowed values.
struct Range {
    float min, max;
};
// A designer's generous bounds: finite, and small enough that a trip stays a drive.
constexpr Range kSizeRange{200.0f, 20'000.0f};        // side of the terrain, m
constexpr Range kRoadWidthRange{3.0f, 30.0f};         // m
constexpr Range kBuildingSideRange{1.0f, 200.0f};     // m, each side of a footprint
constexpr Range kScenerySideRange{0.1f, 500.0f};      // m
constexpr Range kSceneryHeightRange{-100.0f, 1'000.0f};  // m, the position's y
constexpr Range kHeadingRange{-360.0f, 360.0f};       // degrees

// A type of its own lets Load catch faults in the data while unrelated exceptions, such as running
// out of memory, still reach the caller.
struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Holds only the file name, for messages. A getter either returns a checked value or leaves
// through Fail, so callers need no error tests.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Gives, for instance, `world.json: nodes[3]: field "x": missing`. Being noreturn, it lets a
    // caller go on as if the tested condition holds.
    [[noreturn]] void Fail(const std::string& entry, const std::string& field, const std::string& why) const {
        throw LayoutError(file_ + ": " + entry + ": field \"" + field + "\": " + why);
    }
    // The reference points into `obj`, so it lasts only as long as the parsed document.
    const json& Field(const json& obj, const std::string& entry, const std::string& name) const {
        if (!obj.is_object()) Fail(entry, name, "the entry is not an object");
        auto it = obj.find(name);
        if (it == obj.end()) Fail(entry, name, "missing");
        return *it;
    }
    float Number(const json& obj, const std::string& entry, const std::string& name) const {
        const json& v = Field(obj, entry, name);
        if (!v.is_number() || !std::isfinite(v.get<double>())) Fail(entry, name, "not a number");
        return v.get<float>();
    }
    // Only a missing field takes the fallback; one that is present but of the wrong type still
    // fails. An entry that is no object contains nothing and gets the fallback too, so it is a
    // required field read through Field that refuses it.
    float NumberOr(const json& obj, const std::string& entry, const std::string& name, float fallback) const {
        return obj.contains(name) ? Number(obj, entry, name) : fallback;
    }
    // Every number of the layout has a range (docs/DESIGN.md, "Data ranges").
    float Within(const std::string& entry, const std::string& name, float v, Range range) const {
        // Written as a negation so that NaN, which fails every comparison, is refused as well.
        if (!(v >= range.min && v <= range.max))
            Fail(entry, name, "must be at least " + Num(range.min) + " and at most " + Num(range.max) + ", found " +
                                  Num(v));
        return v;
    }
    float NumberIn(const json& obj, const std::string& entry, const std::string& name, Range range) const {
        return Within(entry, name, Number(obj, entry, name), range);
    }
    // The fallback passes through the range check too, so a default outside its range would reject
    // files that leave the field out.
    float NumberOrIn(const json& obj, const std::string& entry, const std::string& name, float fallback,
                     Range range) const {
        return Within(entry, name, NumberOr(obj, entry, name, fallback), range);
    }
    // Each axis has its own range, and the message names the axis, as in "position[1]" for the
    // height.
    Vector3 Vec3In(const json& obj, const std::string& entry, const std::string& name, const Range (&ranges)[3]) const {
        const Vector3 v = Vec3(obj, entry, name);
        static const char* const axes[] = {"[0]", "[1]", "[2]"};
        for (int i = 0; i < 3; ++i) Within(entry, name + axes[i], v[i], ranges[i]);
        return v;
    }
    std::string Text(const json& obj, const std::string& entry, const std::string& name) const {
        const json& v = Field(obj, entry, name);
        if (!v.is_string() || v.get<std::string>().empty()) Fail(entry, name, "not a non-empty string");
        return v.get<std::string>();
    }
    Vector3 Vec3(const json& obj, const std::string& entry, const std::string& name) const {
        const json& v = Field(obj, entry, name);
        if (!v.is_array() || v.size() != 3) Fail(entry, name, "not an array of three numbers");
        Vector3 out;
        for (int i = 0; i < 3; ++i) {
            if (!v[i].is_number() || !std::isfinite(v[i].get<double>()))
                Fail(entry, name, "not an array of three numbers");
            out[i] = v[i].get<float>();
        }
        return out;
    }

private:
    // Prints without trailing zeros, so a bound reads "200" and not "200.000000" as std::to_string
    // would give.
    static std::string Num(float v) {
        char buf[32];
        std::snprintf(buf, sizeof(buf), "%g", v);
        return buf;
    }
    std::string file_;
};

// Degrees about +y with 0 along +z: (0, 0, 1) gives 0, (1, 0, 0) gives 90 and (0, 0, -1) gives
// 180. The x comes first in atan2 for that reason.
float HeadingOf(const Vector3& dir) { return glm::degrees(std::atan2(dir.x, dir.z)); }

}  // namespace

std::optional<WorldLayout> WorldLayout::Load(const std::string& path, std::string* error) {
    Reader r(path);
    try {
        json doc;
        std::string message;
        if (!JsonFile::Read(path, "world", &doc, &message)) throw LayoutError(message);
        WorldLayout layout;
        // With the default of 1000 m, coordinates may run from -500 to 500, the edges included.
        layout.size = r.NumberOrIn(doc, "world", "size", 1000.0f, kSizeRange);
        const float width = r.NumberOrIn(doc, "world", "roadWidth", 8.0f, kRoadWidthRange);
        // Everything stands on the terrain: a road or a building beyond its edge has nothing under it.
        const Range onTerrain{-layout.size * 0.5f, layout.size * 0.5f};

        const json& nodes = r.Field(doc, "world", "nodes");
        if (!nodes.is_array() || nodes.empty()) r.Fail("world", "nodes", "not a non-empty array");
        for (size_t i = 0; i < nodes.size(); ++i) {
            const std::string entry = "nodes[" + std::to_string(i) + "]";
            const std::string id = r.Text(nodes[i], entry, "id");
            // Roads and points refer to nodes by id, so an id must mean one node. The message
            // names the id itself, which is easier to find in the file than an index.
            if (layout.roads.FindNode(id)) r.Fail("node \"" + id + "\"", "id", "duplicate node id");
            layout.roads.AddNode(id, {r.NumberIn(nodes[i], entry, "x", onTerrain), 0.0f,
                                      r.NumberIn(nodes[i], entry, "z", onTerrain)});
        }

        const json& roads = r.Field(doc, "world", "roads");
        if (!roads.is_array()) r.Fail("world", "roads", "not an array");
        for (size_t i = 0; i < roads.size(); ++i) {
            const std::string entry = "roads[" + std::to_string(i) + "]";
            const json& road = roads[i];
            // A road is just two ids, such as ["a", "b"]; the file gives no width per road, so all
            // of them get `width`.
            if (!road.is_array() || road.size() != 2 || !road[0].is_string() || !road[1].is_string())
                r.Fail(entry, "nodes", "not a pair of node ids");
            auto a = layout.roads.FindNode(road[0].get<std::string>());
            auto b = layout.roads.FindNode(road[1].get<std::string>());
            if (!a || !b) r.Fail(entry, "nodes", "unknown node id");
            if (!layout.roads.AddRoad(*a, *b, width)) r.Fail(entry, "nodes", "a road must join two different nodes");
        }

        const json& points = r.Field(doc, "world", "points");
        if (!points.is_array() || points.empty()) r.Fail("world", "points", "not a non-empty array");
        std::set<std::string> keys;
        for (size_t i = 0; i < points.size(); ++i) {
            const std::string entry = "points[" + std::to_string(i) + "]";
            WorldPoint p;
            p.key = r.Text(points[i], entry, "key");
            // From here messages name the point by its key instead of its index.
            const std::string named = "point \"" + p.key + "\"";
            if (!keys.insert(p.key).second) r.Fail(named, "key", "duplicate point key");
            p.node = r.Text(points[i], named, "node");
            auto node = layout.roads.FindNode(p.node);
            if (!node) r.Fail(named, "node", "unknown node id \"" + p.node + "\"");
            const auto& at = layout.roads.RoadsAt(*node);
            // The single road decides which way the place faces. With none, at.front() below would
            // be invalid; with several, there would be no one direction out.
            if (at.size() != 1) r.Fail(named, "node", "must be the dead end of exactly one spur road");
            const auto& spur = layout.roads.roads()[at.front()];
            if (spur.length < kVehicleSpawnDistance + 8.0f)
                r.Fail(named, "node", "the spur road is shorter than " + std::to_string(int(kVehicleSpawnDistance + 8)) + " m");
            // The file may list a road's ends in either order, so the dead end can be `a` or `b`.
            const int other = spur.a == *node ? spur.b : spur.a;
            const Vector3 end = layout.roads.nodes()[*node].position;
            const Vector3 out = glm::normalize(layout.roads.nodes()[other].position - end);  // away from the building
            if (points[i].contains("buildingSize"))
                p.buildingSize = r.Vec3In(points[i], named, "buildingSize",
                                          {kBuildingSideRange, kBuildingSideRange, kBuildingSideRange});
            // The building's near face stands 2 m behind the dead end. With the end at z = 100,
            // the road leading toward z = 0 and a building 10 m deep, `out` is (0, 0, -1) and the
            // centre lies at z = 107.
            p.building = end - out * (p.buildingSize.z * 0.5f + 2.0f);
            // Raised by half its height so the box's bottom rests on the ground, as its position
            // is its centre.
            p.trigger = {end + out * (kTriggerDepth * 0.5f) + Vector3(0, p.triggerSize.y * 0.5f, 0), HeadingOf(out)};
            p.vehicleSpawn = {end + out * kVehicleSpawnDistance, HeadingOf(out)};
            // Same heading as the vehicle but nearer the dead end, so the trailer stands behind it
            // in line.
            p.trailerSpawn = {end + out * (kVehicleSpawnDistance - kTrailerSpawnBehind), HeadingOf(out)};
            layout.points.push_back(p);
        }

        if (doc.contains("scenery")) {
            const json& scenery = doc["scenery"];
            if (!scenery.is_array()) r.Fail("world", "scenery", "not an array");
            for (size_t i = 0; i < scenery.size(); ++i) {
                const std::string entry = "scenery[" + std::to_string(i) + "]";
                WorldScenery s;
                // Position and size are required; heading and colour have defaults. The height may
                // be negative, so a block can be sunk into the ground.
                s.position = r.Vec3In(scenery[i], entry, "position", {onTerrain, kSceneryHeightRange, onTerrain});
                s.size = r.Vec3In(scenery[i], entry, "size", {kScenerySideRange, kScenerySideRange, kScenerySideRange});
                s.heading = r.NumberOrIn(scenery[i], entry, "heading", 0.0f, kHeadingRange);
                s.color = scenery[i].contains("color") ? r.Text(scenery[i], entry, "color") : "#9aa5b1";
                layout.scenery.push_back(s);
            }
        }

        // Every point must be reachable from the garage: a trip can go anywhere.
        if (const WorldPoint* garage = layout.FindPoint("garage")) {
            // Dereferencing FindNode is sound here because each point's node was looked up when it
            // was read. The loop includes the garage itself, so ShortestPath has to return a
            // non-empty path from a node to itself.
            const int from = *layout.roads.FindNode(garage->node);
            for (const auto& p : layout.points)
                if (layout.roads.ShortestPath(from, *layout.roads.FindNode(p.node)).empty())
                    r.Fail("point \"" + p.key + "\"", "node", "not reachable by road from the garage");
        } else {
            r.Fail("world", "points", "no point \"garage\"");
        }
        // The places the game names in code: the tutorial's source and factory, and where goods sell.
        for (const char* key : {"forest", "sawmill", "market"})
            if (!layout.FindPoint(key)) r.Fail("world", "points", std::string("no point \"") + key + "\"");
        return layout;
    } catch (const LayoutError& e) {
        // Callers that don't want the reason may pass null.
        if (error) *error = e.what();
        return std::nullopt;
    } catch (const json::exception& e) {
        // The library's own text does not name the file, so the path goes in front.
        if (error) *error = path + ": " + e.what();
        return std::nullopt;
    }
}
