/*
 * Turns the bays file into checked yard plans that cover every point of the world layout except
 * the garage. Load lays each entry's own "yard" members over the shared yard, ReadYard turns the
 * merged object into typed fields and tests how they lie to one another, and Reader fetches single
 * fields and knows which entry to name in a message. A failed check throws, and Load turns the
 * first one into an error text and nullopt, so a half-filled layout never reaches the caller.
 */
#include "content/world/BayLayout.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/json/JsonFile.h"

using nlohmann::json;

namespace {

struct BayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads one entry's fields, failing with the file, the entry and the field named. Every number
// has a range: a yard is at most a kilometre across and lies around its own origin.
class Reader {
public:
    Reader(std::string file, std::string entry) : file_(std::move(file)), entry_(std::move(entry)) {}

    // Does not return, so the code after a failed check may rely on the value being good.
    [[noreturn]] void Fail(const std::string& field, const std::string& why) const {
        throw BayError(file_ + ": " + entry_ + ": field \"" + field + "\": " + why);
    }
    // The result refers into `obj`, which must outlive it. On a value that is not an object find()
    // yields end(), so that is reported as missing too.
    const json& Field(const json& obj, const std::string& name) const {
        auto it = obj.find(name);
        if (it == obj.end()) Fail(name, "missing");
        return *it;
    }
    // `name` serves the message only; both bounds are allowed values. The range is tested as a
    // double, before narrowing, so 1e300 is refused instead of overflowing a float.
    float Number(const json& v, const std::string& name, float lo, float hi) const {
        if (!v.is_number() || !std::isfinite(v.get<double>())) Fail(name, "not a number");
        const double d = v.get<double>();
        if (d < lo || d > hi)
            Fail(name, "out of range (" + Format(lo) + " to " + Format(hi) + ")");
        return static_cast<float>(d);
    }
    // The unnamed last argument only selects this overload: without it, Number(doc, "roadWidth",
    // 3, 20) would test `doc` itself as the number.
    float Number(const json& obj, const std::string& name, float lo, float hi, const char*) const {
        return Number(Field(obj, name), name, lo, hi);
    }
    Vector3 Point(const json& v, const std::string& name) const {
        if (!v.is_array() || v.size() != 3) Fail(name, "not an array of three numbers");
        return {Number(v[0], name, -kReach, kReach), Number(v[1], name, -50.0f, 50.0f),
                Number(v[2], name, -kReach, kReach)};
    }
    Vector2 Size(const json& v, const std::string& name, float lo, float hi) const {
        if (!v.is_array() || v.size() != 2) Fail(name, "not an array of two numbers");
        return {Number(v[0], name, lo, hi), Number(v[1], name, lo, hi)};
    }
    WorldPose Pose(const json& v, const std::string& name) const {
        if (!v.is_object()) Fail(name, "not an object with a position and a heading");
        return {Point(Field(v, "position"), name + ".position"),
                Number(Field(v, "heading"), name + ".heading", -360.0f, 360.0f)};
    }
    std::string Text(const json& obj, const std::string& name) const {
        const json& v = Field(obj, name);
        if (!v.is_string() || v.get<std::string>().empty()) Fail(name, "not a non-empty string");
        return v.get<std::string>();
    }

    static constexpr float kReach = 500.0f;

private:
    static std::string Format(float f) {
        std::string s = std::to_string(f);
        // to_string writes six decimals, so 0.5 arrives as "0.500000" and leaves as "0.5". The
        // decimal point stops the trimming: "40.000000" becomes "40." and then "40", not "4".
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    std::string file_, entry_;
};

// Turns the offset from the centre into the rectangle's own axes and compares it with the half
// sizes; size.y is the extent along z, and height plays no part. A positive margin widens the
// rectangle on every side, a negative one shrinks it, and a point on the edge counts as inside.
bool InsideFlat(const Vector3& p, const Vector3& centre, const Vector2& size, float heading, float margin) {
    const Vector3 local = glm::inverse(math::Euler({0.0f, heading, 0.0f})) * (p - centre);
    return std::abs(local.x) <= size.x * 0.5f + margin && std::abs(local.z) <= size.y * 0.5f + margin;
}

// `doc` is the yard after merging and `r` names the bay, so a mistake in the shared yard is
// reported under the first bay that uses it.
BayYard ReadYard(const json& doc, const Reader& r) {
    if (!doc.is_object()) r.Fail("yard", "not an object");
    BayYard y;
    y.ground = r.Size(r.Field(doc, "ground"), "ground", 40.0f, 1000.0f);
    y.groundCentre = r.Point(r.Field(doc, "groundCentre"), "groundCentre");
    y.roadWidth = r.Number(doc, "roadWidth", 3.0f, 20.0f, "m");
    const json& road = r.Field(doc, "road");
    if (!road.is_array() || road.size() < 2) r.Fail("road", "not an array of at least two points");
    for (size_t i = 0; i < road.size(); ++i) y.road.push_back(r.Point(road[i], "road[" + std::to_string(i) + "]"));
    y.vehicleSpawn = r.Pose(r.Field(doc, "vehicleSpawn"), "vehicleSpawn");
    // Local -z is behind the truck, so this needs the spawn's heading read first. At heading 0 the
    // trailer keeps the truck's x and has a z smaller by kTrailerSpawnBehind.
    const Vector3 back = y.vehicleSpawn.rotation() * Vector3(0.0f, 0.0f, -WorldLayout::kTrailerSpawnBehind);
    y.trailerSpawn = {y.vehicleSpawn.position + back, y.vehicleSpawn.heading};
    const json& area = r.Field(doc, "loadingArea");
    if (!area.is_object()) r.Fail("loadingArea", "not an object with a position and a size");
    y.loadingArea = {r.Point(r.Field(area, "position"), "loadingArea.position"),
                     r.Size(r.Field(area, "size"), "loadingArea.size", 4.0f, 120.0f)};
    y.parkAt = r.Point(r.Field(doc, "parkAt"), "parkAt");
    y.crane = r.Pose(r.Field(doc, "crane"), "crane");
    const json& conveyor = r.Field(doc, "conveyor");
    if (!conveyor.is_object()) r.Fail("conveyor", "not an object with from, to and width");
    y.conveyorFrom = r.Point(r.Field(conveyor, "from"), "conveyor.from");
    y.conveyorTo = r.Point(r.Field(conveyor, "to"), "conveyor.to");
    y.conveyorWidth = r.Number(conveyor, "width", 0.5f, 6.0f, "m");
    // Measured in space, height included: a belt 3 m along and 4 m up is 5 m long. Equal end
    // points give 0 and are refused.
    const float belt = glm::length(y.conveyorTo - y.conveyorFrom);
    if (belt < 2.0f || belt > 60.0f) r.Fail("conveyor", "the belt must be 2 to 60 m long");
    const json& drop = r.Field(doc, "dropZone");
    if (!drop.is_object()) r.Fail("dropZone", "not an object with a position and a size");
    y.dropZone = {r.Point(r.Field(drop, "position"), "dropZone.position"),
                  r.Size(r.Field(drop, "size"), "dropZone.size", 1.0f, 20.0f)};
    const json& exit = r.Field(doc, "exit");
    y.exit = r.Pose(exit, "exit");
    const json& size = r.Field(exit, "size");
    if (!size.is_array() || size.size() != 3) r.Fail("exit.size", "not an array of three numbers");
    y.exitSize = {r.Number(size[0], "exit.size", 1.0f, 60.0f), r.Number(size[1], "exit.size", 1.0f, 30.0f),
                  r.Number(size[2], "exit.size", 1.0f, 60.0f)};

    // Everything a player drives to or the crane works on lies on the ground.
    const auto onGround = [&](const Vector3& p, const std::string& field) {
        // The ground is never rotated, hence heading 0. The margin of -2 keeps points 2 m in from
        // the edge: on ground 160 m wide centred at 0, x may run from -78 to 78. Only the point
        // itself is tested, not the extent of an area around it.
        if (!InsideFlat(p, y.groundCentre, y.ground, 0.0f, -2.0f)) r.Fail(field, "lies off the yard's ground");
    };
    onGround(y.vehicleSpawn.position, "vehicleSpawn");
    // The trailer's place is computed from the truck's, so the message names the field that can be
    // edited.
    onGround(y.trailerSpawn.position, "vehicleSpawn");
    onGround(y.loadingArea.position, "loadingArea");
    onGround(y.parkAt, "parkAt");
    onGround(y.crane.position, "crane");
    onGround(y.conveyorFrom, "conveyor.from");
    onGround(y.conveyorTo, "conveyor.to");
    onGround(y.dropZone.position, "dropZone");
    onGround(y.exit.position, "exit");
    // A truck that spawned inside the exit would leave at once, and one that spawned in the
    // loading area would find the loading button lit before it drove anywhere.
    if (InsideFlat(y.vehicleSpawn.position, y.exit.position, {y.exitSize.x, y.exitSize.z}, y.exit.heading, 8.0f))
        r.Fail("vehicleSpawn", "too close to the exit trigger");
    // The 3 m margin widens the area: one centred at z 30 and 20 m deep blocks z from 17 to 43
    // across its widened width.
    if (InsideFlat(y.vehicleSpawn.position, y.loadingArea.position, y.loadingArea.size, 0.0f, 3.0f))
        r.Fail("vehicleSpawn", "inside the loading area");
    if (!InsideFlat(y.parkAt, y.loadingArea.position, y.loadingArea.size, 0.0f, 0.0f))
        r.Fail("parkAt", "outside the loading area");
    return y;
}

bool IsColour(const std::string& s) {
    // The length test comes first, so the characters read after it exist. isxdigit needs the cast
    // because a negative char is outside its domain.
    return s.size() == 7 && s[0] == '#' &&
           std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

// The pointer leads into `bays` and holds only while that vector is unchanged; null means no such
// key.
const BayVariant* BayLayout::Find(const std::string& key) const {
    for (const BayVariant& b : bays)
        if (b.key == key) return &b;
    return nullptr;
}

const std::vector<std::string>& BayLayout::Styles() {
    static const std::vector<std::string> styles = {"forest", "sawmill", "coal_mine", "ore_mine", "ironworks", "market"};
    return styles;
}

std::optional<BayLayout> BayLayout::Load(const std::string& path, const WorldLayout& world, std::string* error) {
    try {
        json doc;
        std::string parseError;
        if (!JsonFile::Read(path, "bays", &doc, &parseError)) throw BayError(parseError);
        const Reader top(path, "bays");
        if (!doc.is_object()) top.Fail("yard", "the file is not an object");
        const json& yard = top.Field(doc, "yard");
        const json& list = top.Field(doc, "bays");
        if (!list.is_array() || list.empty()) top.Fail("bays", "not a non-empty array");

        BayLayout layout;
        std::set<std::string> keys;
        for (size_t i = 0; i < list.size(); ++i) {
            const json& entry = list[i];
            // Until the key is known an entry can only be named by its index, as in bays[2]; after
            // that `r` names it by key.
            const Reader first(path, "bays[" + std::to_string(i) + "]");
            if (!entry.is_object()) first.Fail("key", "the entry is not an object");
            BayVariant b;
            b.key = first.Text(entry, "key");
            const Reader r(path, "bay \"" + b.key + "\"");
            if (!keys.insert(b.key).second) r.Fail("key", "duplicate bay key");
            if (b.key == "garage") r.Fail("key", "the garage has no loading bay");
            if (!world.FindPoint(b.key)) r.Fail("key", "no point of that key in the world layout");
            b.style = r.Text(entry, "style");
            const auto& styles = Styles();
            if (std::find(styles.begin(), styles.end(), b.style) == styles.end())
                r.Fail("style", "unknown style \"" + b.style + "\"");
            b.title = r.Text(entry, "title");
            if (b.title.size() > 20 || !std::all_of(b.title.begin(), b.title.end(), [](char c) {
                    return (c >= 'A' && c <= 'Z') || c == ' ';
                }))
                r.Fail("title", "at most 20 capital letters and blanks");
            b.ground = r.Text(entry, "ground");
            if (!IsColour(b.ground)) r.Fail("ground", "not a colour \"#RRGGBB\"");
            // A fresh copy for each bay, so one bay's overrides do not leak into the next.
            json merged = yard;
            if (entry.contains("yard")) {
                if (!entry["yard"].is_object() || !merged.is_object()) r.Fail("yard", "not an object");
                // update() replaces whole top-level members and does not merge inside them: an
                // override of "exit" that gives only a size loses the shared position and heading,
                // and ReadYard then fails on the missing field.
                merged.update(entry["yard"]);
            }
            b.yard = ReadYard(merged, r);
            layout.bays.push_back(std::move(b));
        }
        // The loop above made sure that each bay has a point and that no key repeats; this is the
        // other direction, that each point has a bay.
        for (const WorldPoint& p : world.points)
            if (p.key != "garage" && !layout.Find(p.key))
                top.Fail("bays", "no bay for the world's point \"" + p.key + "\"");
        return layout;
    } catch (const BayError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    } catch (const json::exception& e) {
        // Reader's messages already begin with the file, while the JSON library's do not, so the
        // path is added here.
        if (error) *error = path + ": " + e.what();
        return std::nullopt;
    }
}
