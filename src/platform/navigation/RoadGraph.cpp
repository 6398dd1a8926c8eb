/*
 * Stores roads as edges between indexed nodes and answers path and position queries on them. Nodes
 * must be added before the roads that join them, since roads and adjacency lists refer to both by
 * index. Route ties the queries together: it projects both ends onto their nearest roads, runs
 * ShortestPath between the roads' end nodes and turns the best result into a polyline.
 */
#include "platform/navigation/RoadGraph.h"

#include <algorithm>
#include <limits>
#include <queue>

int RoadGraph::AddNode(std::string id, const Vector3& position) {
    nodes_.push_back({std::move(id), position});
    // One adjacency list per node, so adjacency_ and nodes_ share their indices.
    adjacency_.emplace_back();
    return static_cast<int>(nodes_.size()) - 1;
}

std::optional<int> RoadGraph::AddRoad(int a, int b, float width) {
    const int n = static_cast<int>(nodes_.size());
    if (a < 0 || b < 0 || a >= n || b >= n || a == b) return std::nullopt;
    // The length is taken once, in a straight line and including any height difference;
    // ShortestPath uses it as the cost.
    Road r{a, b, width, glm::distance(nodes_[a].position, nodes_[b].position)};
    roads_.push_back(r);
    const int index = static_cast<int>(roads_.size()) - 1;
    adjacency_[a].push_back(index);
    adjacency_[b].push_back(index);
    return index;
}

// A linear search; if two nodes share an id, the one added first is found.
std::optional<int> RoadGraph::FindNode(const std::string& id) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].id == id) return static_cast<int>(i);
    return std::nullopt;
}

// Dijkstra's algorithm with a heap ordered by smallest distance. If `from` equals `to`, the result
// is that single node.
std::vector<int> RoadGraph::ShortestPath(int from, int to) const {
    const int n = static_cast<int>(nodes_.size());
    if (from < 0 || to < 0 || from >= n || to >= n) return {};
    std::vector<float> dist(n, std::numeric_limits<float>::infinity());
    std::vector<int> prev(n, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[from] = 0.0f;
    open.push({0.0f, from});
    while (!open.empty()) {
        auto [d, u] = open.top();
        open.pop();
        // An improved node is pushed again instead of updated in the heap, so its older, longer
        // entries are skipped here.
        if (d > dist[u]) continue;
        // Lengths are never negative, so the distance of a node taken from the heap is final.
        if (u == to) break;
        for (int r : adjacency_[u]) {
            const Road& road = roads_[r];
            const int v = road.a == u ? road.b : road.a;
            const float nd = d + road.length;
            if (nd < dist[v]) {
                dist[v] = nd;
                prev[v] = u;
                open.push({nd, v});
            }
        }
    }
    if (from != to && prev[to] < 0) return {};
    std::vector<int> path;
    for (int v = to; v >= 0; v = prev[v]) {
        path.push_back(v);
        if (v == from) break;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Distances are measured on the ground plane, ignoring height, but the returned point keeps the
// road's interpolated height. Without roads the index stays -1, which Route checks. On a tie the
// road added first wins.
RoadGraph::RoadPoint RoadGraph::NearestRoadPoint(const Vector3& position) const {
    RoadPoint best;
    best.distance = std::numeric_limits<float>::infinity();
    const Vector3 p(position.x, 0.0f, position.z);
    for (size_t i = 0; i < roads_.size(); ++i) {
        const Vector3 a = nodes_[roads_[i].a].position, b = nodes_[roads_[i].b].position;
        const Vector3 a0(a.x, 0, a.z), ab(b.x - a.x, 0, b.z - a.z);
        const float len2 = glm::dot(ab, ab);
        // The projection is clamped to the road's ends: for a road from x = 0 to x = 10, a
        // position at x = 4 gives t = 0.4 and one at x = 15 gives 1. A road without ground length
        // uses its `a` end.
        const float t = len2 > 0 ? std::clamp(glm::dot(p - a0, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const Vector3 q = a + (b - a) * t;
        const float d = glm::distance(p, Vector3(q.x, 0, q.z));
        if (d < best.distance) best = {static_cast<int>(i), t, q, d};
    }
    return best;
}

std::vector<Vector3> RoadGraph::Route(const Vector3& from, const Vector3& to) const {
    const RoadPoint s = NearestRoadPoint(from), e = NearestRoadPoint(to);
    if (s.road < 0 || e.road < 0) return {};
    const Road& rs = roads_[s.road];
    const Road& re = roads_[e.road];
    if (s.road == e.road) return {s.point, e.point};
    // Try the four ways of leaving the start road and joining the end road; keep the shortest.
    std::vector<Vector3> best;
    float bestLength = std::numeric_limits<float>::infinity();
    for (int startNode : {rs.a, rs.b})
        for (int endNode : {re.a, re.b}) {
            auto nodes = ShortestPath(startNode, endNode);
            if (nodes.empty()) continue;
            std::vector<Vector3> line{s.point};
            for (int v : nodes) line.push_back(nodes_[v].position);
            line.push_back(e.point);
            // Drop a leg that runs back over the start or end road.
            if (line.size() >= 3 && nodes.size() >= 2 && nodes[1] == (startNode == rs.a ? rs.b : rs.a))
                line.erase(line.begin() + 1);
            // If the path ends by crossing the end road, its last node lies beyond the
            // destination. With the destination between C and D and a path ending C, D, node D is
            // dropped and the line goes from C straight to the point.
            if (line.size() >= 3 && nodes.size() >= 2 &&
                nodes[nodes.size() - 2] == (endNode == re.a ? re.b : re.a))
                line.erase(line.end() - 2);
            const float len = Length(line);
            if (len < bestLength) {
                bestLength = len;
                best = std::move(line);
            }
        }
    // Points within 1 cm of the last kept one are merged, as when a road point falls on a node. If
    // no pair of nodes was connected, the result is empty.
    std::vector<Vector3> cleaned;
    for (const Vector3& v : best)
        if (cleaned.empty() || glm::distance(cleaned.back(), v) > 0.01f) cleaned.push_back(v);
    return cleaned;
}

std::vector<Vector3> RoadGraph::OffsetToRight(const std::vector<Vector3>& line, float offset) {
    std::vector<Vector3> out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        // An inner point takes its direction from its two neighbours, so a corner moves along the
        // average of its legs; an end point uses its single leg.
        const Vector3 prev = line[i > 0 ? i - 1 : i];
        const Vector3 next = line[i + 1 < line.size() ? i + 1 : i];
        Vector3 dir = next - prev;
        dir.y = 0.0f;
        // Points with no horizontal direction, such as repeated ones, are kept unmoved, since
        // normalising a zero vector would divide by zero.
        if (glm::length(dir) < 1e-6f) {
            out.push_back(line[i]);
            continue;
        }
        dir = glm::normalize(dir);
        // Right of travel with y up and forward +z: (z, 0, -x).
        const Vector3 right(dir.z, 0.0f, -dir.x);
        out.push_back(line[i] + right * offset);
    }
    return out;
}

float RoadGraph::Length(const std::vector<Vector3>& line) {
    float len = 0.0f;
    for (size_t i = 1; i < line.size(); ++i) len += glm::distance(line[i - 1], line[i]);
    return len;
}
