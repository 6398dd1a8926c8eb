#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldLayoutStore.h"
#include "platform/navigation/RoadGraph.h"
#include "platform/navigation/RouteMinimap.h"
#include "platform/navigation/RouteNavigator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/Time.h"
#include "platform/script/InputScriptRunner.h"
#include "world/PointController.h"

namespace {

class RouteGuidanceTest : public WorldTest {
protected:
    static RouteNavigator* Navigator() { return SceneManager::FindObjectOfType<RouteNavigator>(); }
    static RouteMinimap* Minimap() { return SceneManager::FindObjectOfType<RouteMinimap>(); }
    static Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }
    static std::array<uint8_t, 3> Rgb(std::array<uint8_t, 4> p) { return {p[0], p[1], p[2]}; }
    // The colour the minimap shows at a world point (the pixel it falls on).
    static std::array<uint8_t, 3> MapColour(const Vector3& world) {
        const Vector2 at = Minimap()->WorldToPixel(world);
        return Rgb(Minimap()->PixelAt(static_cast<int>(at.x), static_cast<int>(at.y)));
    }
};

// At the trip's start the navigator knows the destination the trip manager named, finds the
// road route from the truck to it, and the destination's gate stands at its volume.
TEST_F(RouteGuidanceTest, TheRouteLeadsFromTheTruckToTheDestinationsGate) {
    Select("mimas", "none");
    LoadWorld();
    ASSERT_TRUE(StepUntil([] { return TripLog::Count("VehicleReady") == 1; }, 120));
    RouteNavigator* navigator = Navigator();
    ASSERT_NE(navigator, nullptr);
    const Vector3 forest = GameManager::Points().at("forest")->transform()->position();
    ASSERT_TRUE(navigator->hasTarget());
    EXPECT_EQ(navigator->target(), forest);
    const auto& route = navigator->route();
    ASSERT_GE(route.size(), 3u);
    EXPECT_LT(glm::length(Flat(route.front() - Truck()->transform()->position())), 4.0f);
    EXPECT_LT(glm::length(Flat(route.back() - forest)), 6.0f);
    const float length = RoadGraph::Length(route);
    EXPECT_GT(length, 340.0f);
    EXPECT_LT(length, 460.0f);
    GameObject* gate = GameObject::Find("DestinationGate");
    ASSERT_NE(gate, nullptr);
    EXPECT_LT(glm::length(Flat(gate->transform().position() - forest)), 0.01f);
    EXPECT_EQ(navigator->searches(), 1);
}

// Leaving the route finds it again from where the truck is; driving along it only shortens it.
TEST_F(RouteGuidanceTest, TheRouteIsFoundAgainWhenTheTruckLeavesIt) {
    Select("mimas", "none");
    AutoDriver::enabledForWorld = true;
    LoadWorld();
    StepSeconds(8.0);
    RouteNavigator* navigator = Navigator();
    EXPECT_EQ(navigator->searches(), 1);  // driving along it
    const float before = RoadGraph::Length(navigator->route());
    EXPECT_LT(navigator->DistanceToRoute(Truck()->transform()->position()), 3.0f);

    // Put the truck on another road, far from the route.
    const WorldLayout* layout = WorldLayoutStore::Get(HAULROAD_SOURCE_DATA_DIR, nullptr);
    const Vector3 elsewhere =
        layout->roads.nodes()[*layout->roads.FindNode("ring_ne")].position + Vector3(0, 0.3f, 0);
    ASSERT_GT(navigator->DistanceToRoute(elsewhere), 100.0f);
    Truck()->rigidbody()->SetPosition(elsewhere);
    Step(6);
    EXPECT_EQ(navigator->searches(), 2);
    EXPECT_LT(navigator->DistanceToRoute(Truck()->transform()->position()), 5.0f);
    EXPECT_GT(RoadGraph::Length(navigator->route()), before);  // a longer way from over there
    const Vector3 forest = GameManager::Points().at("forest")->transform()->position();
    EXPECT_LT(glm::length(Flat(navigator->route().back() - forest)), 6.0f);
}

// The minimap shows the roads, the route and the truck's arrow, turned so the active camera's
// heading points up; a change of driving view hands it that view's camera.
TEST_F(RouteGuidanceTest, TheMinimapTurnsWithTheActiveCamera) {
    Select("mimas", "none");
    LoadWorld();
    ASSERT_TRUE(StepUntil([] { return TripLog::Count("VehicleReady") == 1; }, 120));
    Step(12);
    RouteMinimap* minimap = Minimap();
    ASSERT_NE(minimap, nullptr);
    EXPECT_GT(minimap->redraws(), 0);
    const SpriteLibrary::Picture* picture = SpriteLibrary::Current().Find("minimap");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, minimap->pixels);

    // The reference camera is the active driving view's.
    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(minimap->referenceCamera(), main->transform());
    InputScriptRunner tap = InputScriptRunner::FromText("tap ChangeCamera\n");
    tap.Step();
    ASSERT_FALSE(tap.failed());
    Step(1);
    EXPECT_EQ(minimap->referenceCamera(), Camera::main()->transform());

    // What the map shows where: the arrow in the middle, the route ahead.
    const Transform& truck = *Truck()->transform();
    const int half = minimap->pixels / 2;
    EXPECT_EQ(Rgb(minimap->PixelAt(half, half)), RouteMinimap::kArrow);
    const auto& route = Navigator()->route();
    // 20 m along the route (the garage's spur runs straight for longer than that).
    ASSERT_GT(glm::length(Flat(route[1] - route[0])), 20.0f);
    const Vector3 ahead = route.front() + glm::normalize(Flat(route[1] - route[0])) * 20.0f;
    EXPECT_EQ(MapColour(ahead), RouteMinimap::kRoute);

    // A camera looking along the truck puts the road ahead straight up; one turned a quarter to
    // the right puts it on the left.
    GameObject* probe = GameObject::Create("ProbeCamera");
    for (float yaw : {0.0f, 90.0f}) {
        SCOPED_TRACE(yaw);
        probe->transform().SetRotation(truck.rotation() * math::Euler({0.0f, yaw, 0.0f}));
        minimap->SetReferenceCamera(&probe->transform());
        minimap->Redraw();
        const Vector2 at = minimap->WorldToPixel(ahead);
        const float ahead20 = 20.0f / (minimap->span / static_cast<float>(minimap->pixels));
        if (yaw == 0.0f) {
            EXPECT_NEAR(at.x, half, 3.0f);
            EXPECT_NEAR(at.y, half - ahead20, 3.0f);
        } else {
            EXPECT_NEAR(at.x, half - ahead20, 3.0f);
            EXPECT_NEAR(at.y, half, 3.0f);
        }
        EXPECT_EQ(MapColour(ahead), RouteMinimap::kRoute);
        // The roads turn with it: the truck's own road, well behind it, is road grey.
        EXPECT_EQ(MapColour(truck.position() - truck.forward() * 30.0f), RouteMinimap::kRoad);
    }
}

}  // namespace
