#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Math.h"

// The road network as a graph: nodes on the ground plane joined by two-way roads with one lane
// in each direction (traffic keeps to the right). Traffic, route guidance, the autodrive and the
// map picture all read this one graph, so they always agree. Immutable once built.
class RoadGraph {
public:
    struct Node {
        std::string id;
        Vector3 position;
    };
    struct Road {
        int a = 0;
        int b = 0;
        float width = 8.0f;  // both lanes together
        float length = 0.0f;
    };
    // Where a position meets the road network: the road, how far along it (0 at `a`, 1 at `b`)
    // and the nearest point on its centre line.
    struct RoadPoint {
        int road = -1;
        float t = 0.0f;
        Vector3 point{0.0f};
        float distance = 0.0f;
    };

    int AddNode(std::string id, const Vector3& position);
    // Returns the road's index; false for unknown or equal nodes.
    std::optional<int> AddRoad(int a, int b, float width = 8.0f);

    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<Road>& roads() const { return roads_; }
    std::optional<int> FindNode(const std::string& id) const;
    // Roads that touch a node.
    const std::vector<int>& RoadsAt(int node) const { return adjacency_.at(node); }

    // Shortest node sequence from `from` to `to` (inclusive), empty when unreachable.
    std::vector<int> ShortestPath(int from, int to) const;
    RoadPoint NearestRoadPoint(const Vector3& position) const;
    // The drive from one position to another along the roads: the nearest road point of each end
    // joined through the shortest path. Positions of the polyline are on the centre line.
    std::vector<Vector3> Route(const Vector3& from, const Vector3& to) const;
    // A polyline moved sideways by `offset` metres to the right of its direction of travel.
    static std::vector<Vector3> OffsetToRight(const std::vector<Vector3>& line, float offset);
    static float Length(const std::vector<Vector3>& line);

private:
    std::vector<Node> nodes_;
    std::vector<Road> roads_;
    std::vector<std::vector<int>> adjacency_;
};
