#include "content/world/SceneryGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <cctype>
#include <string>

namespace {

// SplitMix64: the same numbers on every platform and standard library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }  // [0, 1)
    float In(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    bool Chance(float p) { return Unit() < p; }

private:
    uint64_t state_;
};

Vector2 Xz(const Vector3& v) { return {v.x, v.z}; }

float SegmentDistance(const Vector2& p, const Vector2& a, const Vector2& b) {
    const Vector2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Distance from p to an oriented rectangle (0 inside).
float RectDistance(const Vector2& p, const Vector2& centre, const Vector2& extent, float headingDeg) {
    const float h = glm::radians(headingDeg);
    const Vector2 along(std::sin(h), std::cos(h));   // the rectangle's +z
    const Vector2 across(std::cos(h), -std::sin(h));  // its +x
    const Vector2 d = p - centre;
    const float dx = std::max(std::abs(glm::dot(d, across)) - extent.x * 0.5f, 0.0f);
    const float dz = std::max(std::abs(glm::dot(d, along)) - extent.y * 0.5f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

float HeadingOf(const Vector2& dir) { return glm::degrees(std::atan2(dir.x, dir.y)); }

// The direction from a point's dead end out along its spur (away from the building).
Vector2 SpurOut(const WorldLayout& layout, const WorldPoint& p) {
    const int node = *layout.roads.FindNode(p.node);
    const auto& spur = layout.roads.roads()[layout.roads.RoadsAt(node).front()];
    const int other = spur.a == node ? spur.b : spur.a;
    return glm::normalize(Xz(layout.roads.nodes()[other].position) - Xz(layout.roads.nodes()[node].position));
}

// What the generator has placed so far, so items do not stand in each other.
class Occupancy {
public:
    bool Free(const Vector2& at, float radius) const {
        for (const auto& [c, r] : discs_)
            if (glm::length(at - c) < r + radius) return false;
        return true;
    }
    void Take(const Vector2& at, float radius) { discs_.emplace_back(at, radius); }

private:
    std::vector<std::pair<Vector2, float>> discs_;
};

struct Generator {
    const WorldLayout& layout;
    Random rng;
    SceneryLayout out;
    Occupancy solid;  // houses, barns, rocks, signs, the layout's own blocks: nothing else inside
    float half;       // half the drivable ground's side

    Generator(const WorldLayout& l, unsigned seed)
        : layout(l), rng(seed), half(l.size * 0.5f - SceneryGenerator::kBarrierInset) {
        out.seed = seed;
        for (const WorldScenery& s : layout.scenery)
            solid.Take(Xz(s.position), 0.5f * std::sqrt(s.size.x * s.size.x + s.size.z * s.size.z) + 2.0f);
    }

    bool Clear(const Vector2& at, float radius) const { return SceneryGenerator::Clear(layout, at, radius); }
    bool Free(const Vector2& at, float radius) const { return Clear(at, radius) && solid.Free(at, radius); }

    Vector2 RandomSpot(float margin) { return {rng.In(-half + margin, half - margin), rng.In(-half + margin, half - margin)}; }

    // Distance from p to the nearest road's edge.
    float RoadGap(const Vector2& p) const {
        float best = 1e30f;
        const auto& nodes = layout.roads.nodes();
        for (const auto& r : layout.roads.roads())
            best = std::min(best, SegmentDistance(p, Xz(nodes[r.a].position), Xz(nodes[r.b].position)) - r.width * 0.5f);
        return best;
    }

    // A star-shaped outline round `centre`: each corner as far out as `radius` (with a wobble)
    // but short of any ground that is not clear by `margin`.
    std::vector<Vector2> Blob(const Vector2& centre, float radius, int corners, float wobble, float margin,
                              bool throughKeepOut = false) {
        std::vector<Vector2> outline;
        const float phase = rng.In(0.0f, 6.2831853f);
        for (int i = 0; i < corners; ++i) {
            const float a = phase + 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
            const Vector2 dir(std::cos(a), -std::sin(a));  // clockwise in (x, z) is counter-clockwise from +y
            const float want = radius * (1.0f - wobble + wobble * rng.Unit());
            float reach = 0.0f;
            for (float d = 2.0f; d <= want; d += 2.0f) {
                if (!Clear(centre + dir * d, margin)) {
                    if (throughKeepOut) continue;
                    break;
                }
                reach = d;
            }
            outline.push_back(centre + dir * reach);
        }
        return outline;
    }

    static float Area(const std::vector<Vector2>& poly) {
        float a = 0.0f;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vector2& p = poly[i];
            const Vector2& q = poly[(i + 1) % poly.size()];
            a += p.x * q.y - q.x * p.y;
        }
        return std::abs(a) * 0.5f;
    }

    static bool Inside(const std::vector<Vector2>& poly, const Vector2& p) {
        bool in = false;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const Vector2& a = poly[i];
            const Vector2& b = poly[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    }

    void AddItem(SceneryItem::Kind kind, const Vector2& at, float heading, float scale, int variant, float radius,
                 bool isSolid) {
        SceneryItem item;
        item.kind = kind;
        item.position = {at.x, 0.0f, at.y};
        item.heading = heading;
        item.scale = scale;
        item.variant = variant;
        item.radius = radius;
        out.items.push_back(item);
        if (isSolid) solid.Take(at, radius);
    }

    bool TryTree(const Vector2& at, int kind, float height) {
        const float radius = height * 0.3f;
        if (!Free(at, radius)) return false;
        AddItem(SceneryItem::Kind::Tree, at, rng.In(0.0f, 360.0f), height, kind, radius, false);
        return true;
    }

    void Lake() {
        // The clear spot with the most room, from a handful of tries.
        Vector2 best(0.0f);
        float bestRoom = 0.0f;
        for (int i = 0; i < 60; ++i) {
            const Vector2 c = RandomSpot(40.0f);
            float room = 0.0f;
            for (float r = 10.0f; r <= 90.0f; r += 5.0f) {
                if (!Free(c, r)) break;
                room = r;
            }
            if (room > bestRoom) {
                bestRoom = room;
                best = c;
            }
        }
        if (bestRoom < 20.0f) return;
        SceneryArea lake;
        lake.kind = SceneryArea::Kind::Water;
        lake.rgb = {74, 140, 190};
        // Every corner is inside the clear disc, so the outline (and the water) is too.
        const float r = bestRoom - 3.0f;
        const float phase = rng.In(0.0f, 6.2831853f);
        for (int i = 0; i < 20; ++i) {
            const float a = phase + 6.2831853f * static_cast<float>(i) / 20.0f;
            const float k = 0.78f + 0.22f * std::abs(std::sin(a * 1.5f + phase)) ;
            lake.outline.push_back(best + Vector2(std::cos(a), -std::sin(a)) * r * k);
        }
        out.areas.push_back(lake);
        solid.Take(best, r + 2.0f);
        // Reeds and rocks round the shore.
        for (int i = 0; i < 14; ++i) {
            const float a = rng.In(0.0f, 6.2831853f);
            const Vector2 at = best + Vector2(std::cos(a), std::sin(a)) * (r + rng.In(3.0f, 9.0f));
            if (i % 3 == 0 && Free(at, 1.6f))
                AddItem(SceneryItem::Kind::Rock, at, rng.In(0.0f, 360.0f), rng.In(0.8f, 1.6f), rng.Below(3), 1.6f, true);
            else if (Free(at, 1.2f))
                AddItem(SceneryItem::Kind::Bush, at, rng.In(0.0f, 360.0f), rng.In(0.7f, 1.2f), rng.Below(3), 1.2f, false);
        }
    }

    // A wood: its floor and trees on a jittered grid; `throughKeepOut` lets the floor run on
    // past roads and places (round a point's own yard), the trees still keep off them.
    void Wood(const Vector2& centre, float radius, float spacing, int mainKind, bool throughKeepOut = false) {
        SceneryArea wood;
        wood.kind = SceneryArea::Kind::Forest;
        wood.rgb = {78, 118, 62};
        wood.outline = Blob(centre, radius, 16, 0.35f, 2.0f, throughKeepOut);
        if (Area(wood.outline) < 400.0f) return;
        for (float x = centre.x - radius; x <= centre.x + radius; x += spacing)
            for (float z = centre.y - radius; z <= centre.y + radius; z += spacing) {
                const Vector2 at(x + rng.In(-0.4f, 0.4f) * spacing, z + rng.In(-0.4f, 0.4f) * spacing);
                if (!Inside(wood.outline, at)) continue;
                const int kind = rng.Chance(0.65f) ? mainKind : rng.Below(4);
                TryTree(at, kind, rng.In(7.0f, 13.0f));
            }
        out.areas.push_back(std::move(wood));
    }

    void Patches(SceneryArea::Kind kind, int count, float minRadius, float maxRadius, const Vector3& rgb) {
        for (int i = 0; i < count; ++i) {
            const Vector2 c = RandomSpot(20.0f);
            if (!Clear(c, 6.0f)) continue;
            SceneryArea a;
            a.kind = kind;
            a.rgb = rgb + Vector3(rng.In(-8.0f, 8.0f));
            a.outline = Blob(c, rng.In(minRadius, maxRadius), 14, 0.3f, 1.0f);
            if (Area(a.outline) > 100.0f) out.areas.push_back(std::move(a));
        }
    }

    // A straight fence from a to b, cut where the ground is not free.
    void Fence(const Vector2& a, const Vector2& b) {
        const float length = glm::length(b - a);
        if (length < 4.0f) return;
        const Vector2 dir = (b - a) / length;
        const int pieces = static_cast<int>(length / 6.0f);
        for (int i = 0; i < pieces; ++i) {
            const Vector2 at = a + dir * (6.0f * static_cast<float>(i) + 3.0f);
            if (Free(at, 3.1f)) AddItem(SceneryItem::Kind::Fence, at, HeadingOf(dir), 6.0f, 0, 3.1f, false);
        }
    }

    // A farm beside a road: a barn and a silo, a house, fields behind them with a fence.
    void Farm(const Vector2& roadPoint, const Vector2& roadDir, float side) {
        const Vector2 normal = Vector2(roadDir.y, -roadDir.x) * side;  // away from the road
        const float heading = HeadingOf(-normal);                       // the buildings face the road
        const Vector2 yard = roadPoint + normal * 30.0f;
        if (!Free(yard, 16.0f)) return;
        AddItem(SceneryItem::Kind::Barn, yard + roadDir * 6.0f, heading, 1.0f, rng.Below(2), 8.0f, true);
        const Vector2 silo = yard - roadDir * 6.0f + normal * 3.0f;
        if (Free(silo, 3.0f)) AddItem(SceneryItem::Kind::Silo, silo, 0.0f, rng.In(0.9f, 1.2f), 0, 3.0f, true);
        const Vector2 house = yard - roadDir * 8.0f - normal * 6.0f;
        if (Free(house, 5.5f)) AddItem(SceneryItem::Kind::House, house, heading, 1.0f, rng.Below(4), 5.5f, true);
        static const Vector3 crops[] = {{214, 190, 100}, {128, 164, 74}, {148, 112, 74}, {190, 176, 96}};
        for (int f = 0; f < 2; ++f) {
            const float along = (f == 0 ? -1.0f : 1.0f) * rng.In(26.0f, 34.0f);
            const Vector2 c = yard + normal * rng.In(40.0f, 55.0f) + roadDir * along;
            const float w = rng.In(36.0f, 54.0f), d = rng.In(28.0f, 44.0f);
            std::vector<Vector2> corners = {c - roadDir * (w / 2) - normal * (d / 2), c + roadDir * (w / 2) - normal * (d / 2),
                                            c + roadDir * (w / 2) + normal * (d / 2), c - roadDir * (w / 2) + normal * (d / 2)};
            bool ok = true;
            for (int i = 0; i < 4 && ok; ++i)
                for (float t = 0.0f; t < 1.0f && ok; t += 0.1f)
                    ok = Free(corners[i] + (corners[(i + 1) % 4] - corners[i]) * t, 1.0f);
            if (!ok || !Free(c, 6.0f)) continue;
            if (Area2(corners) < 0.0f) std::reverse(corners.begin(), corners.end());
            SceneryArea field;
            field.kind = SceneryArea::Kind::Field;
            field.rgb = crops[rng.Below(4)];
            field.outline = corners;
            out.areas.push_back(field);
            // The fence round it, a little outside its edge.
            const Vector2 fc = c;
            std::vector<Vector2> ring;
            for (const Vector2& k : corners) ring.push_back(fc + (k - fc) * 1.06f);
            // Items may not stand in a field (its crops are drawn flat).
            solid.Take(c, std::min(w, d) * 0.5f);
            for (int i = 0; i < 4; ++i) Fence(ring[i], ring[(i + 1) % 4]);
        }
    }

    // Signed area in (x, z): positive when the corners run counter-clockwise seen from +y.
    static float Area2(const std::vector<Vector2>& poly) {
        float a = 0.0f;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vector2& p = poly[i];
            const Vector2& q = poly[(i + 1) % poly.size()];
            a += p.x * q.y - q.x * p.y;
        }
        // x right and z forward seen from above turn the usual sense round.
        return -a * 0.5f;
    }

    void Roadside() {
        const auto& nodes = layout.roads.nodes();
        int farmBudget = 4;
        int n = 0;
        for (const auto& road : layout.roads.roads()) {
            const Vector2 a = Xz(nodes[road.a].position), b = Xz(nodes[road.b].position);
            const float length = glm::length(b - a);
            if (length < 1.0f) continue;
            const Vector2 dir = (b - a) / length;
            const Vector2 right(dir.y, -dir.x);
            const float edge = road.width * 0.5f + SceneryGenerator::kRoadClearance;
            for (float side : {-1.0f, 1.0f}) {
                // Rows of trees with gaps, bushes and rocks between them.
                for (float s = 20.0f; s < length - 20.0f; s += rng.In(9.0f, 16.0f)) {
                    const Vector2 base = a + dir * s + right * side * (edge + rng.In(3.0f, 9.0f));
                    const float roll = rng.Unit();
                    if (roll < 0.45f)
                        TryTree(base, (n++ / 5) % 4, rng.In(6.0f, 11.0f));
                    else if (roll < 0.60f) {
                        if (Free(base, 1.3f))
                            AddItem(SceneryItem::Kind::Bush, base, rng.In(0.0f, 360.0f), rng.In(0.7f, 1.3f), rng.Below(3), 1.3f, false);
                    } else if (roll < 0.64f) {
                        if (Free(base, 1.8f))
                            AddItem(SceneryItem::Kind::Rock, base, rng.In(0.0f, 360.0f), rng.In(0.7f, 1.8f), rng.Below(3), 1.8f, true);
                    }
                }
                // Houses now and then, facing the road.
                for (float s = 40.0f; s < length - 40.0f; s += rng.In(60.0f, 110.0f)) {
                    if (!rng.Chance(0.35f)) continue;
                    const Vector2 at = a + dir * s + right * side * (edge + rng.In(10.0f, 16.0f));
                    if (Free(at, 5.5f))
                        AddItem(SceneryItem::Kind::House, at, HeadingOf(-right * side), rng.In(0.9f, 1.2f), rng.Below(4), 5.5f, true);
                }
                if (farmBudget > 0 && length > 200.0f && rng.Chance(0.5f)) {
                    const size_t before = out.items.size();
                    Farm(a + dir * (length * rng.In(0.35f, 0.65f)) + right * side * edge, dir, side);
                    if (out.items.size() > before) --farmBudget;
                }
            }
        }
    }

    // Lamps at every junction's corners and along the roads near them.
    void Lamps() {
        const auto& nodes = layout.roads.nodes();
        for (size_t i = 0; i < nodes.size(); ++i) {
            const auto& at = layout.roads.RoadsAt(static_cast<int>(i));
            if (at.size() < 3) continue;
            for (int r : at) {
                const auto& road = layout.roads.roads()[r];
                const int other = road.a == static_cast<int>(i) ? road.b : road.a;
                const Vector2 c = Xz(nodes[i].position);
                const Vector2 dir = glm::normalize(Xz(nodes[other].position) - c);
                const Vector2 right(dir.y, -dir.x);
                for (float s : {24.0f, 60.0f}) {
                    const Vector2 p = c + dir * s + right * (road.width * 0.5f + SceneryGenerator::kRoadClearance + 0.6f);
                    if (Free(p, 0.6f)) AddItem(SceneryItem::Kind::Lamp, p, HeadingOf(-right), 1.0f, 0, 0.6f, true);
                }
            }
        }
    }

    // For every approach to a junction, a board naming the places down each other road.
    void Signs() {
        const auto& nodes = layout.roads.nodes();
        const auto& roads = layout.roads.roads();
        for (size_t j = 0; j < nodes.size(); ++j) {
            const int junction = static_cast<int>(j);
            const auto& at = layout.roads.RoadsAt(junction);
            if (at.size() < 3) continue;
            const Vector2 c = Xz(nodes[j].position);
            // Which road leaving the junction each place is reached by.
            std::map<int, std::vector<std::string>> byRoad;
            for (const WorldPoint& p : layout.points) {
                const int target = *layout.roads.FindNode(p.node);
                const std::vector<int> path = layout.roads.ShortestPath(junction, target);
                if (path.size() < 2) continue;
                for (int r : at)
                    if ((roads[r].a == junction && roads[r].b == path[1]) || (roads[r].b == junction && roads[r].a == path[1])) {
                        byRoad[r].push_back(SceneryGenerator::Title(p.key));
                    }
            }
            for (int in : at) {
                const auto& road = roads[in];
                const int from = road.a == junction ? road.b : road.a;
                const Vector2 back = glm::normalize(Xz(nodes[from].position) - c);  // toward the arriving driver
                const Vector2 travel = -back;
                const Vector2 right(travel.y, -travel.x);
                ScenerySign sign;
                for (int outRoad : at) {
                    if (outRoad == in || byRoad[outRoad].empty()) continue;
                    const auto& o = roads[outRoad];
                    const int to = o.a == junction ? o.b : o.a;
                    const Vector2 dir = glm::normalize(Xz(nodes[to].position) - c);
                    const float cross = travel.x * dir.y - travel.y * dir.x;  // > 0: to the left seen from above
                    const float dot = glm::dot(travel, dir);
                    const std::string arrow = dot > 0.7f ? "^" : cross > 0.0f ? "<" : ">";
                    // One line per place, at most two per way.
                    for (size_t k = 0; k < byRoad[outRoad].size() && k < 2; ++k)
                        sign.lines.push_back(arrow + " " + byRoad[outRoad][k]);
                }
                if (sign.lines.empty()) continue;
                std::sort(sign.lines.begin(), sign.lines.end(), [](const std::string& x, const std::string& y) {
                    auto rank = [](char ch) { return ch == '<' ? 0 : ch == '^' ? 1 : 2; };
                    return rank(x[0]) < rank(y[0]);
                });
                // The board's half width (block capitals of 0.6 m a letter, a margin), at least 3 m.
                size_t longest = 0;
                for (const std::string& line : sign.lines) longest = std::max(longest, line.size());
                sign.radius = std::max(3.0f, 0.5f * (0.6f * static_cast<float>(longest) + 0.8f));
                // Some way before the junction, further back where that ground is taken.
                const auto& from_ = nodes[from];
                const float roadLength = glm::length(Xz(from_.position) - c);
                Vector2 p(0.0f);
                bool placed = false;
                for (float d = 26.0f; d < roadLength - 10.0f && !placed; d += 8.0f)
                    for (float aside = 0.0f; aside <= 6.0f && !placed; aside += 3.0f) {
                        p = c + back * d + right * (road.width * 0.5f + SceneryGenerator::kRoadClearance + sign.radius + aside);
                        placed = Free(p, sign.radius);
                    }
                if (!placed) continue;
                sign.position = {p.x, 0.0f, p.y};
                sign.heading = HeadingOf(travel);
                solid.Take(p, sign.radius);
                out.signs.push_back(sign);
            }
        }
    }

    void Hills() {
        // Mounds round the outside of the barrier: never inside the drivable ground.
        const float edge = layout.size * 0.5f;
        for (int i = 0; i < 28; ++i) {
            const float a = 6.2831853f * (static_cast<float>(i) + rng.In(-0.3f, 0.3f)) / 28.0f;
            const float radius = rng.In(90.0f, 180.0f);
            const Vector2 dir(std::cos(a), std::sin(a));
            // The square's edge along dir, then out so the mound's foot stays beyond it.
            const float toEdge = edge / std::max(std::abs(dir.x), std::abs(dir.y));
            SceneryHill h;
            h.centre = dir * (toEdge + radius + rng.In(10.0f, 120.0f));
            // Off the diagonals the square's edge comes nearer than along dir: push out until the
            // foot is clear of it.
            auto gap = [&] {
                const Vector2 d = glm::max(glm::abs(h.centre) - Vector2(edge), Vector2(0.0f));
                return glm::length(d);
            };
            while (gap() < radius + 10.0f) h.centre += dir * 5.0f;
            h.radius = radius;
            h.height = rng.In(18.0f, 55.0f);
            out.hills.push_back(h);
        }
    }

    void Run() {
        Hills();
        Signs();
        Lamps();
        Lake();
        Patches(SceneryArea::Kind::Meadow, 16, 30.0f, 80.0f, {128, 170, 92});
        Patches(SceneryArea::Kind::Dirt, 8, 8.0f, 20.0f, {150, 128, 92});
        // The big wood round the forest point, then smaller ones elsewhere.
        if (const WorldPoint* forest = layout.FindPoint("forest")) {
            const auto ground = SceneryGenerator::PlaceGroundOf(layout, *forest);
            Wood(Xz(ground.centre), 120.0f, 7.0f, 0, true);
        }
        for (int i = 0; i < 4; ++i) {
            const Vector2 c = RandomSpot(40.0f);
            if (Free(c, 10.0f)) Wood(c, rng.In(35.0f, 60.0f), 8.0f, 1 + i % 3);
        }
        Roadside();
        // Loose rocks and bushes on open ground.
        for (int i = 0; i < 140; ++i) {
            const Vector2 at = RandomSpot(5.0f);
            if (i % 2 == 0) {
                const float s = rng.In(0.6f, 2.2f);
                if (Free(at, s)) AddItem(SceneryItem::Kind::Rock, at, rng.In(0.0f, 360.0f), s, rng.Below(3), s, true);
            } else if (Free(at, 1.3f)) {
                AddItem(SceneryItem::Kind::Bush, at, rng.In(0.0f, 360.0f), rng.In(0.7f, 1.3f), rng.Below(3), 1.3f, false);
            }
        }
    }
};

}  // namespace

std::string SceneryGenerator::Title(const std::string& key) {
    std::string name = key;
    for (char& ch : name) ch = ch == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return name;
}

SceneryGenerator::PlaceGround SceneryGenerator::PlaceGroundOf(const WorldLayout& layout, const WorldPoint& point) {
    const Vector2 out = SpurOut(layout, point);
    const Vector2 end = Xz(layout.roads.nodes()[*layout.roads.FindNode(point.node)].position);
    PlaceGround g;
    // From the dead end back past the building and the yard behind it.
    const float depth = point.buildingSize.z + 2.0f + 40.0f;
    g.extent = {std::max(point.buildingSize.x + 24.0f, 60.0f), depth};
    const Vector2 c = end - out * (depth * 0.5f);
    g.centre = {c.x, 0.0f, c.y};
    g.heading = HeadingOf(out);
    return g;
}

bool SceneryGenerator::Clear(const WorldLayout& layout, const Vector2& at, float radius) {
    const float half = layout.size * 0.5f - kBarrierInset - 1.0f;
    if (std::abs(at.x) + radius > half || std::abs(at.y) + radius > half) return false;
    const auto& nodes = layout.roads.nodes();
    for (const auto& r : layout.roads.roads())
        if (SegmentDistance(at, Xz(nodes[r.a].position), Xz(nodes[r.b].position)) < r.width * 0.5f + kRoadClearance + radius)
            return false;
    for (const WorldPoint& p : layout.points) {
        const float reach = radius + kPointClearance;
        // The truck at its spawn pose and the longest trailer set behind it, along the spur.
        const Vector2 spawn = Xz(p.vehicleSpawn.position);
        const Vector2 out = SpurOut(layout, p);
        if (SegmentDistance(at, spawn + out * 6.0f, spawn - out * 32.0f) < reach + 2.0f) return false;
        // The spur's last metres: the gate over it and the place's sign beside it.
        const Vector2 end = Xz(layout.roads.nodes()[*layout.roads.FindNode(p.node)].position);
        const float spurWidth = layout.roads.roads()[layout.roads.RoadsAt(*layout.roads.FindNode(p.node)).front()].width;
        if (SegmentDistance(at, end, end + out * kGateReach) < spurWidth * 0.5f + reach) return false;
        if (RectDistance(at, Xz(p.trigger.position), {p.triggerSize.x, p.triggerSize.z}, p.trigger.heading) < reach)
            return false;
        const PlaceGround g = PlaceGroundOf(layout, p);
        if (RectDistance(at, Xz(g.centre), g.extent, g.heading) < reach) return false;
    }
    return true;
}

SceneryLayout SceneryGenerator::Generate(const WorldLayout& layout, unsigned seed) {
    Generator g(layout, seed);
    g.Run();
    return std::move(g.out);
}
