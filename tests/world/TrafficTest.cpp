#include <gtest/gtest.h>

#include <map>
#include <set>

#include "WorldFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Time.h"
#include "platform/traffic/TrafficSystem.h"
#include "world/TrafficManager.h"
#include "world/TrafficVehicleController.h"

namespace {

class TrafficTest : public WorldTest {
protected:
    static TrafficSystem* Traffic() { return SceneManager::FindObjectOfType<TrafficSystem>(); }
    // The player's train and every car on the road as flat boxes, and whether any two overlap
    // by more than a few centimetres (a kinematic car touching the truck is contact, not inside).
    static std::string Overlaps(const TrafficSystem& traffic) {
        const auto cars = traffic.Cars();
        const auto player = traffic.PlayerFootprints();
        for (size_t i = 0; i < cars.size(); ++i) {
            if (!cars[i].active) continue;
            const TrafficSystem::Footprint a{cars[i].position, cars[i].forward, cars[i].halfLength,
                                             cars[i].halfWidth};
            for (size_t j = i + 1; j < cars.size(); ++j) {
                if (!cars[j].active) continue;
                const TrafficSystem::Footprint b{cars[j].position, cars[j].forward, cars[j].halfLength,
                                                 cars[j].halfWidth};
                if (TrafficSystem::Overlap(a, b, 0.05f))
                    return "car " + std::to_string(i) + " in car " + std::to_string(j);
            }
            for (const auto& f : player)
                if (TrafficSystem::Overlap(a, f, 0.1f))
                    return "car " + std::to_string(i) + " in the player's train";
        }
        return "";
    }
};

// Every enabling paints the car anew with one of the five traffic paints, on every painted part
// and only on their first material; over many enablings all five come, and nothing else.
TEST_F(TrafficTest, EachEnablingPaintsTheCarInOneOfTheFivePaints) {
    std::set<const Material*> paints;
    for (int n = 1; n <= 5; ++n)
        paints.insert(Resources::Load<Material>(TrafficVehicleController::PaintPath(n)).get());
    ASSERT_EQ(paints.size(), 5u);
    ASSERT_EQ(paints.count(nullptr), 0u);
    EXPECT_EQ(TrafficVehicleController::PaintPath(3), "App/Materials/Traffic/traffic_color_03");

    SceneManager::LoadScene("World");
    Step(1);
    std::map<int, int> seen;
    for (const std::string& path :
         {std::string("App/Prefabs/Traffic/sedan"), std::string("App/Prefabs/Traffic/van")}) {
        GameObject* car = Resources::Instantiate(path);
        ASSERT_NE(car, nullptr) << path;
        auto* paint = car->GetComponent<TrafficVehicleController>();
        ASSERT_EQ(paint->_meshes.size(), 2u);  // body and cabin
        // Glass keeps its own material.
        const MaterialPtr glass =
            car->FindChild("Windscreen")->GetComponent<MeshRenderer>()->sharedMaterial();
        for (int i = 0; i < 200; ++i) {
            car->SetActive(false);
            car->SetActive(true);
            const int n = paint->paint();
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 5);
            ++seen[n];
            const Material* expected =
                Resources::Load<Material>(TrafficVehicleController::PaintPath(n)).get();
            for (MeshRenderer* r : paint->_meshes) EXPECT_EQ(r->sharedMaterial().get(), expected);
            EXPECT_EQ(car->FindChild("Windscreen")->GetComponent<MeshRenderer>()->sharedMaterial(), glass);
        }
    }
    EXPECT_EQ(seen.size(), 5u);
    for (auto [n, count] : seen) EXPECT_GT(count, 40) << n;  // about 80 each of 400
}

// The traffic starts only once the truck is ready, around it: cars appear on waypoints ahead of
// the truck beyond the add distance and go beyond the remove distance (or, standing still for
// long, out of the truck's sight).
TEST_F(TrafficTest, CarsAppearAheadBeyondTheAddDistanceAndGoBeyondTheRemoveDistance) {
    PlayerData::general.SetCurrentPosition("garage");
    PlayerData::general.SetCurrentDestination("ironworks");
    Select("titan", "trailer_timber_short_triple");
    AutoDriver::enabledForWorld = true;
    LoadWorld();
    TrafficSystem* traffic = Traffic();
    ASSERT_NE(traffic, nullptr);
    while (TripLog::Count("VehicleReady") == 0) {
        ASSERT_FALSE(traffic->initialized());
        ASSERT_LT(Time::frameCount(), 600);
        Step(1);
    }
    Step(1);
    ASSERT_TRUE(traffic->initialized());
    const auto* manager = SceneManager::FindObjectOfType<TrafficManager>();
    EXPECT_EQ(manager->_numberOfVehicles, 20);
    EXPECT_EQ(traffic->distanceToAdd(), 100.0f);
    EXPECT_EQ(traffic->distanceToRemove(), 150.0f);

    std::vector<TrafficSystem::CarState> before(20);
    int appeared = 0, vanished = 0, most = 0;
    while (TripLog::odometerAtFinish.empty() && Time::time() < 300.0f) {
        const Transform& truck = *Truck()->transform();
        Step(1);
        if (!TripLog::odometerAtFinish.empty()) break;  // the scene is going
        const auto cars = traffic->Cars();
        ASSERT_EQ(cars.size(), 20u);
        for (size_t i = 0; i < cars.size(); ++i) {
            Vector3 to = cars[i].position - truck.position();
            to.y = 0.0f;
            if (cars[i].active && !before[i].active) {
                ++appeared;
                EXPECT_GE(glm::length(to), 99.0f)
                    << "car " << i << " appeared too near";  // from the truck a frame ago
                EXPECT_GT(glm::dot(to, truck.forward()), 0.0f) << "car " << i << " appeared behind the truck";
            }
            if (!cars[i].active && before[i].active) {
                ++vanished;
                Vector3 from = before[i].position - truck.position();
                from.y = 0.0f;
                const bool far = glm::length(from) > 150.0f - 1.0f;  // the truck moves under a metre a frame
                const bool stuckOutOfSight =
                    before[i].stoodStill >= traffic->stuckSeconds - 0.05f && glm::length(from) > 45.0f;
                const bool gridlocked = before[i].stoodStill >= 2.0f * traffic->stuckSeconds - 0.05f;
                EXPECT_TRUE(far || stuckOutOfSight || gridlocked)
                    << "car " << i << " vanished " << glm::length(from) << " m away";
            }
            before[i] = cars[i];
        }
        most = std::max(most, traffic->activeCount());
    }
    EXPECT_FALSE(TripLog::odometerAtFinish.empty()) << "the trip did not end";
    EXPECT_EQ(most, 20);
    EXPECT_GE(appeared, 20);
    EXPECT_GT(vanished, 0);
    std::printf("traffic on the trip garage -> ironworks: %d cars appeared, %d went, at most %d at once\n",
                appeared, vanished, most);
}

// Ten minutes of driving with twenty cars, trip after trip: no car is ever inside another or
// inside the player's truck and trailers, none stands still for long, and every trip arrives.
TEST_F(TrafficTest, TenMinutesOfDrivingWithTwentyCarsWithoutOverlapsOrStuckCars) {
    const char* route[] = {"garage",   "market", "coal_mine", "sawmill",
                           "ore_mine", "forest", "ironworks", "market"};
    Select("tethys", "trailer_dump_hitch_double");
    PlayerData::point.SetAction(LocationAction::Sell);
    AutoDriver::enabledForWorld = true;
    double driven = 0.0;
    int trips = 0;
    float longestStill = 0.0f;
    int gridlocks = 0;
    for (size_t leg = 0; driven < 600.0; ++leg) {
        const char* from = route[leg % 8];
        const char* to = route[(leg + 1) % 8];
        SCOPED_TRACE(std::string(from) + " -> " + to);
        TripLog::Clear();
        PlayerData::general.SetCurrentPosition(from);
        PlayerData::general.SetCurrentDestination(to);
        LoadWorld();
        const double start = Time::timeAsDouble();
        TrafficSystem* traffic = Traffic();
        int legGridlocks = 0;
        while (TripLog::odometerAtFinish.empty()) {
            ASSERT_LT(Time::timeAsDouble() - start, 300.0) << "the trip did not end";
            Step(1);
            if (!TripLog::odometerAtFinish.empty()) break;  // the scene is going
            const std::string overlap = Overlaps(*traffic);
            ASSERT_EQ(overlap, "") << "at " << Time::timeAsDouble() - start << " s";
            for (const auto& car : traffic->Cars())
                if (car.active) longestStill = std::max(longestStill, car.stoodStill);
            legGridlocks = traffic->gridlocks();
        }
        EXPECT_EQ(PlayerData::general.CurrentPosition(), to);
        gridlocks += legGridlocks;
        driven += Time::timeAsDouble() - start;
        ++trips;
        SceneManager::LoadScene("Map");
        Step(2);
    }
    EXPECT_LE(longestStill, 60.0f);
    std::printf(
        "%d trips in %.0f s with twenty cars; the longest any car stood still: %.1f s; %d gridlocks broken\n",
        trips, driven, longestStill, gridlocks);
}

// Something that appears right in front of a car (the truck put back on the road there) is
// never driven into: the car stops short of it at once, whatever its speed.
TEST_F(TrafficTest, ACarStopsShortOfATruckThatAppearsInFrontOfIt) {
    Select("tethys", "none");
    LoadWorld();
    ASSERT_TRUE(StepUntil([] { return TripLog::Count("VehicleReady") == 1; }, 120));
    TrafficSystem* traffic = Traffic();
    // A car on a straight at speed.
    int chosen = -1;
    ASSERT_TRUE(StepUntil(
        [&] {
            const auto cars = traffic->Cars();
            for (size_t i = 0; i < cars.size(); ++i)
                if (cars[i].active && cars[i].speed > 9.0f) chosen = static_cast<int>(i);
            return chosen >= 0;
        },
        60 * 60));
    const TrafficSystem::CarState car = traffic->Cars()[static_cast<size_t>(chosen)];
    const auto truck = traffic->PlayerFootprints().front();
    // The truck's rear 1.5 m ahead of the car's front, facing the same way, standing.
    const Transform& t = *Truck()->transform();
    Vector3 offset =
        glm::inverse(t.rotation()) * (truck.centre - t.position());  // footprint in the truck's frame
    offset.y = 0.0f;
    const Quaternion facing =
        math::Euler({0.0f, glm::degrees(std::atan2(car.forward.x, car.forward.z)), 0.0f});
    const Vector3 at =
        car.position + car.forward * (car.halfLength + 1.5f + truck.halfLength) - facing * offset;
    Rigidbody* body = Truck()->rigidbody();
    body->SetPosition(at + Vector3(0.0f, 0.3f, 0.0f));
    body->SetRotation(facing);
    body->SetVelocity(Vector3(0.0f));
    float slowest = car.speed;
    for (int i = 0; i < 120; ++i) {
        Step(1);
        const TrafficSystem::CarState now = traffic->Cars()[static_cast<size_t>(chosen)];
        slowest = std::min(slowest, now.speed);
        const TrafficSystem::Footprint f{now.position, now.forward, now.halfLength, now.halfWidth};
        for (const auto& p : traffic->PlayerFootprints())
            ASSERT_FALSE(TrafficSystem::Overlap(f, p, 0.05f)) << "the car drove into the truck, frame " << i;
    }
    EXPECT_LT(slowest, 0.5f);  // it stopped (and may drive on once the truck is out of its lane)
    // And never touched it: the truck stands where it was put.
    const Vector3 moved = Truck()->transform()->position() - at;
    EXPECT_LT(std::hypot(moved.x, moved.z), 0.1f);
}

}  // namespace
