#include <gtest/gtest.h>

#include <cmath>

#include "WorldFixture.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldLayoutStore.h"
#include "platform/runtime/Time.h"
#include "platform/script/InputScriptRunner.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/VehicleHitch.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "world/VehicleRecovery.h"

namespace {

const char* kCoal =
    "{\"name\":\"Coal\",\"position\":{\"x\":-0.55,\"y\":1.87,\"z\":1.65},\"rotation\":"
    "{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"w\":1.0}};";

class VehicleRecoveryTest : public WorldTest {
protected:
    void TearDown() override {
        for (const char* key : {"Up", "Down", "A", "D"}) UiInput::Current().KeyUp(key);
        WorldTest::TearDown();
    }
    static void Hold(const char* key, bool held) {
        UiInput& input = UiInput::Current();
        if (held && !input.IsKeyHeld(key)) input.KeyDown(key);
        if (!held && input.IsKeyHeld(key)) input.KeyUp(key);
    }
    static void Tap(const char* key) {
        UiInput::Current().KeyDown(key);
        UiInput::Current().KeyUp(key);
    }
    // Drives with the keys toward a world point, at no more than `speed`, for `seconds`.
    void DriveToward(const Vector3& target, float speed, double seconds) {
        const double end = Time::timeAsDouble() + seconds;
        while (Time::timeAsDouble() < end) {
            VehiclePhysics* truck = Truck();
            const Transform& t = *truck->transform();
            const Vector3 local = t.InverseTransformDirection(target - t.position());
            const float bearing = std::atan2(local.x, local.z);
            Hold("D", bearing > 0.05f);
            Hold("A", bearing < -0.05f);
            Hold("Up", truck->speed() < speed);
            Step(1);
        }
        for (const char* key : {"Up", "A", "D"}) Hold(key, false);
    }
    // Units on the beds of the trailer set.
    int Aboard() const { return Trailers() ? Trailers()->GetCargoAmount() : -1; }
};

// Driven off the road toward the world's edge, the truck is stopped by the barrier and never
// leaves the ground; Reset puts it back on the nearest road, upright and facing along it, with
// its two trailers hitched behind and the coal still aboard, and the trip can be finished.
TEST_F(VehicleRecoveryTest, TheBarrierStopsTheTruckAndResetPutsItBackOnTheRoad) {
    PlayerData::general.SetCurrentPosition("forest");
    PlayerData::general.SetCurrentDestination("sawmill");
    PlayerData::point.SetAction(LocationAction::Sell);
    PlayerData::cargo.SetItems(std::string(kCoal) + kCoal, 1);
    PlayerData::cargo.SetItems(kCoal, 2);
    Select("tethys", "trailer_dump_hitch_double");
    AutoDriver::enabledForWorld = true;
    LoadWorld();
    ASSERT_TRUE(StepUntil([] { return TripLog::Count("VehicleReady") == 1; }, 240));
    // The player drives, not the autodrive; it takes over after the reset.
    auto* driver = SceneManager::FindObjectOfType<AutoDriver>();
    driver->SetEnabled(false);
    ASSERT_TRUE(StepUntil([this] { return Aboard() == 3; }, 240));
    for (int i = 0; i < 3; ++i) Tap("E");  // the lever from P to D

    const WorldLayout* layout = WorldLayoutStore::Get(HAULROAD_SOURCE_DATA_DIR, nullptr);
    ASSERT_NE(layout, nullptr);
    const float edge = layout->size * 0.5f;
    VehiclePhysics* truck = Truck();
    // Straight west, past the terrain's edge.
    DriveToward({-edge - 200.0f, 0.0f, truck->transform()->position().z}, 9.0f, 20.0);
    DriveToward({-edge - 200.0f, 0.0f, truck->transform()->position().z}, 9.0f, 25.0);
    // Still pushing against it: held back, on the ground, inside the world.
    Hold("Up", true);
    StepSeconds(3.0);
    const Vector3 stopped = truck->transform()->position();
    EXPECT_LT(truck->speed(), 0.5f);
    EXPECT_GT(stopped.x, -edge + 5.0f) << "the truck reached the terrain's edge";
    EXPECT_LT(stopped.x, -edge + 25.0f) << "the truck did not reach the barrier";
    EXPECT_GT(stopped.y, -0.5f);
    Hold("Up", false);
    const float roadDistance = layout->roads.NearestRoadPoint(stopped).distance;
    ASSERT_GT(roadDistance, 20.0f);
    const int aboard = Aboard();
    EXPECT_GT(aboard, 0);

    Tap("R");
    StepSeconds(2.0);
    const Transform& t = *truck->transform();
    const RoadGraph::RoadPoint on = layout->roads.NearestRoadPoint(t.position());
    EXPECT_LT(on.distance, 3.5f);  // in a lane of the nearest road
    EXPECT_GT(t.up().y, 0.98f);    // upright
    const RoadGraph::Road& road = layout->roads.roads()[static_cast<size_t>(on.road)];
    Vector3 along = layout->roads.nodes()[road.b].position - layout->roads.nodes()[road.a].position;
    along.y = 0.0f;
    EXPECT_GT(std::abs(glm::dot(glm::normalize(along), t.forward())), 0.98f);  // facing along it
    // Hitched: each coupling sits on the hitch ahead of it.
    const std::vector<VehiclePhysics*> train = truck->Train();
    ASSERT_EQ(train.size(), 3u);
    for (size_t i = 1; i < train.size(); ++i) {
        const Vector3 hitch = train[i - 1]->transform()->TransformPoint(train[i - 1]->hitchPoint());
        const Vector3 coupling = train[i]->transform()->TransformPoint(train[i]->couplingPoint());
        EXPECT_LT(glm::distance(hitch, coupling), 0.05f) << i;
        EXPECT_TRUE(train[i - 1]->hitch()->isAttached()) << i;
        EXPECT_GT(train[i]->transform()->up().y, 0.98f) << i;
    }
    EXPECT_EQ(Aboard(), aboard);
    EXPECT_EQ(SceneManager::FindObjectOfType<VehicleRecovery>()->resets(), 1);

    // The trip can be finished from there.
    driver->SetEnabled(true);
    ASSERT_TRUE(StepUntil([] { return !TripLog::odometerAtFinish.empty(); }, 60 * 200));
    EXPECT_EQ(PlayerData::general.CurrentPosition(), "sawmill");
}

}  // namespace
