#include <gtest/gtest.h>

#include "platform/navigation/RoadGraph.h"

namespace {

// A square loop with a long detour: a(0,0) - b(100,0) - c(100,100) - d(0,100) - a, plus e far out.
RoadGraph Square() {
    RoadGraph g;
    const int a = g.AddNode("a", {0, 0, 0});
    const int b = g.AddNode("b", {100, 0, 0});
    const int c = g.AddNode("c", {100, 0, 100});
    const int d = g.AddNode("d", {0, 0, 100});
    g.AddNode("lonely", {500, 0, 500});
    g.AddRoad(a, b);
    g.AddRoad(b, c);
    g.AddRoad(c, d);
    g.AddRoad(d, a);
    return g;
}

TEST(RoadGraphTest, ShortestPathTakesTheShorterWayRound) {
    RoadGraph g = Square();
    EXPECT_EQ(g.ShortestPath(0, 1), (std::vector<int>{0, 1}));
    EXPECT_EQ(g.ShortestPath(0, 2).size(), 3u);
    EXPECT_EQ(g.ShortestPath(3, 3), std::vector<int>{3});
    EXPECT_TRUE(g.ShortestPath(0, 4).empty());  // unreachable
    EXPECT_TRUE(g.ShortestPath(0, 99).empty());
    EXPECT_FALSE(g.AddRoad(0, 0));
    EXPECT_FALSE(g.AddRoad(0, 42));
}

TEST(RoadGraphTest, NearestRoadPointProjectsOntoTheCentreLine) {
    RoadGraph g = Square();
    auto p = g.NearestRoadPoint({30, 0, -7});
    EXPECT_EQ(p.road, 0);
    EXPECT_NEAR(p.t, 0.3f, 1e-5);
    EXPECT_NEAR(p.distance, 7.0f, 1e-4);
}

TEST(RoadGraphTest, RouteJoinsBothEndsWithoutDoublingBack) {
    RoadGraph g = Square();
    // From the middle of a-b to the middle of c-d: via b and c or via a and d, both 200 m.
    auto route = g.Route({50, 0, 2}, {50, 0, 98});
    ASSERT_GE(route.size(), 4u);
    EXPECT_NEAR(RoadGraph::Length(route), 200.0f, 1e-3);
    // On the same road: straight there.
    auto direct = g.Route({10, 0, 0}, {90, 0, 0});
    EXPECT_NEAR(RoadGraph::Length(direct), 80.0f, 1e-3);
}

TEST(RoadGraphTest, OffsetToRightKeepsToTheRightOfTravel) {
    auto line = RoadGraph::OffsetToRight({{0, 0, 0}, {0, 0, 10}}, 2.0f);  // heading +z
    EXPECT_NEAR(line[0].x, 2.0f, 1e-5);
    EXPECT_NEAR(line[1].x, 2.0f, 1e-5);
    auto back = RoadGraph::OffsetToRight({{0, 0, 10}, {0, 0, 0}}, 2.0f);  // heading -z
    EXPECT_NEAR(back[0].x, -2.0f, 1e-5);
}

}  // namespace
