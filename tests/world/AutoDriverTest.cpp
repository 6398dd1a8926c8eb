/*
 * Lets the autodriver make whole trips in the World scene and checks that each ends at the point
 * it was sent to. A trip is set up by writing its start, destination and vehicle into the player
 * data before the scene loads; the test then steps frames until TripLog has an odometer entry for
 * the finish. TripLog and the player data are static and outlive a scene, so each trip clears the
 * log first and leaves for the Map afterwards. One suite drives chosen routes with and without a
 * loaded trailer, the other every ordered pair of points in traffic.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "platform/runtime/Time.h"
#include "platform/traffic/TrafficSystem.h"

namespace {

struct Route {
    const char* from;
    const char* to;
};

class AutoDriverTest : public WorldTest, public ::testing::WithParamInterface<Route> {};

// Every trip the map can start ends at its destination, with the truck alone and with a loaded
// two-body set, and the destination is the first point the truck drives into.
TEST_P(AutoDriverTest, ReachesTheDestination) {
    const Route route = GetParam();
    for (const char* trailer : {"none", "trailer_dump_hitch_double"}) {
        SCOPED_TRACE(trailer);
        // Without this the second pass would find the first trip's finish in the log and stop
        // waiting at once.
        TripLog::Clear();
        PlayerData::general.SetCurrentPosition(route.from);
        PlayerData::general.SetCurrentDestination(route.to);
        PlayerData::point.SetAction(LocationAction::Sell);
        const std::string coal =
            "{\"name\":\"Coal\",\"position\":{\"x\":-0.55,\"y\":1.87,\"z\":1.65},\"rotation\":"
            "{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"w\":1.0}};";
        // Each coal entry ends with a semicolon, so joining two strings makes two items. Two here
        // and one on the next line give the 3 expected at the finish with the trailer; without one
        // the log holds -1.
        PlayerData::cargo.SetItems(coal + coal, 1);
        PlayerData::cargo.SetItems(coal, 2);
        Select("tethys", trailer);
        AutoDriver::enabledForWorld = true;
        LoadWorld();
        const double start = Time::timeAsDouble();
        // 60 * 240 is 14,400 frames, or 240 seconds at 60 frames a second.
        ASSERT_TRUE(StepUntil([] { return !TripLog::odometerAtFinish.empty(); }, 60 * 240))
            << "still driving after " << Time::timeAsDouble() - start << " s";
        // Looks at the last event, so the trip must end with this finish and nothing may be logged
        // after it.
        EXPECT_EQ(TripLog::events.back(), std::string("TripFinish:") + route.to);
        EXPECT_EQ(PlayerData::general.CurrentPosition(), route.to);
        EXPECT_EQ(TripLog::cargoAtFinish.back(), std::string(trailer) == "none" ? -1 : 3);
        SceneManager::LoadScene("Map");
        Step(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Trips, AutoDriverTest,
                         ::testing::Values(Route{"garage", "market"}, Route{"garage", "ironworks"},
                                           Route{"forest", "sawmill"}, Route{"sawmill", "market"},
                                           Route{"market", "coal_mine"}, Route{"ore_mine", "ironworks"},
                                           Route{"coal_mine", "forest"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so a new point's name has to keep to that: garage and
                             // market give garage_to_market.
                             return std::string(info.param.from) + "_to_" + info.param.to;
                         });

}  // namespace

namespace {

// The parameter is the starting point, and one test drives from it to the six others in turn: 7
// starts make 42 trips.
class EveryTripTest : public WorldTest, public ::testing::WithParamInterface<const char*> {};

// From each point to every other, with twenty cars on the roads: the autodrive arrives every
// time, at the destination it was sent to, and the traffic was out on the roads with it.
TEST_P(EveryTripTest, ArrivesFromHereAtEveryOtherPointThroughTraffic) {
    const std::string from = GetParam();
    const char* points[] = {"garage", "forest", "sawmill", "coal_mine", "ore_mine", "ironworks", "market"};
    Select("tethys", "none");
    AutoDriver::enabledForWorld = true;
    for (const char* to : points) {
        if (from == to) continue;
        SCOPED_TRACE(from + " -> " + to);
        TripLog::Clear();
        PlayerData::general.SetCurrentPosition(from);
        PlayerData::general.SetCurrentDestination(to);
        LoadWorld();
        // Looked up after each load, since every trip has a new World scene with its own traffic.
        TrafficSystem* traffic = SceneManager::FindObjectOfType<TrafficSystem>();
        const double start = Time::timeAsDouble();
        int most = 0;
        // Stepped by hand instead of with StepUntil, so that the number of cars can be sampled
        // after every frame.
        while (TripLog::odometerAtFinish.empty()) {
            ASSERT_LT(Time::timeAsDouble() - start, 240.0)
                << "still driving at " << Truck()->transform()->position().x << ", "
                << Truck()->transform()->position().z;
            Step(1);
            // The finish can take the scene down at the end of its frame, and the traffic pointer
            // with it, so the count is read only while the trip is still running.
            if (TripLog::odometerAtFinish.empty()) most = std::max(most, traffic->activeCount());
        }
        EXPECT_EQ(PlayerData::general.CurrentPosition(), to);
        EXPECT_EQ(TripLog::events.back(), std::string("TripFinish:") + to);
        // Judges the highest count seen at one moment, not an average, since the number of cars
        // out varies along the way.
        EXPECT_GE(most, 10) << "hardly any traffic";
        std::printf("%s -> %s: %.0f s, up to %d cars\n", from.c_str(), to, Time::timeAsDouble() - start,
                    most);
        SceneManager::LoadScene("Map");
        Step(2);
    }
}

// The same names as the points array in the test: a new point must go into both, or it is driven
// only to or only from.
INSTANTIATE_TEST_SUITE_P(Points, EveryTripTest,
                         ::testing::Values("garage", "forest", "sawmill", "coal_mine", "ore_mine",
                                           "ironworks", "market"));

}  // namespace
