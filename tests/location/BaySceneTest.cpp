#include <gtest/gtest.h>

#include "location/PointManager.h"
#include "location/BaySceneFixture.h"
#include "platform/vehicle/VehiclePhysics.h"

namespace {

// Every bay, with the tutorial's short train and the longest one: the driver brings the train
// into the loading area (the loading button's cue, raised once), and once a sequence has
// completed it drives round the loop and out through the exit, which loads the map and leaves
// the position where it was.
TEST_F(BaySceneTest, EveryBayTakesAShortAndALongTrainIntoItsLoadingAreaAndOutThroughItsExit) {
    struct Train {
        const char* truck;
        const char* trailer;
    };
    const char* places[] = {"forest", "sawmill", "coal_mine", "ore_mine", "ironworks", "market"};
    const Train trains[] = {{"mimas", "trailer_timber_hitch_single"}, {"titan", "trailer_dump_short_triple"}};
    for (const char* place : places)
        for (const Train& train : trains) {
            SCOPED_TRACE(std::string(place) + " " + train.truck + " " + train.trailer);
            BayLog::Clear();
            Visit(place, LocationAction::Purchase, ResourceType::Logs, train.truck, train.trailer);
            LoadBay();
            ASSERT_EQ(ActiveScene(), "Location");
            auto* manager = GameObject::Find("PointManager")->GetComponent<PointManager>();
            ASSERT_NE(manager->ActiveLocation(), nullptr);
            EXPECT_EQ(manager->ActiveLocation()->name, place);
            ASSERT_TRUE(DriveIntoLoadingArea());
            StepSeconds(1.0);
            EXPECT_EQ(BayLog::Count("LoadingAreaEnter"), 1);
            EXPECT_EQ(BayLog::Count("LoadingAreaExit"), 0);
            // Parked in the area, the train stands still.
            const Vector3 parked = BayLog::truck->transform().position();
            StepSeconds(2.0);
            EXPECT_LT(glm::distance(parked, BayLog::truck->transform().position()), 0.05f);

            LocationEvents::current->LoadingComplete();
            ASSERT_TRUE(StepUntil([] { return BayLog::Count("TripFinish:exit") == 1; }, 60 * 90));
            EXPECT_EQ(BayLog::Count("LoadingAreaExit"), 1);
            // Every trailer body came through the loop upright.
            EXPECT_GT(BayLog::trailerUprightAtFinish, 0.95f);
            EXPECT_LE(BayLog::trailerUprightAtFinish, 1.0f);
            ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Loading" || ActiveScene() == "Map"; }, 600));
            EXPECT_EQ(PlayerData::general.CurrentPosition(), place);
        }
}

}  // namespace
