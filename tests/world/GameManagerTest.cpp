/*
 * Loads the world from prepared saves and checks where the truck starts, which destination is
 * announced, what arriving stores and what the crane does to the bodies. Save choices are written
 * before LoadWorld so that the loaded scene starts from them. Results come back through static
 * recorders filled by event handlers, so the destination handler is subscribed before the load.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "core/ApplicationManager.h"
#include "core/events/InputEvents.h"
#include "economy/GameData.h"
#include "platform/physics/Rigidbody.h"
#include "world/PointController.h"

namespace {

// The list is static because the subscribed handler has no object to write to. It therefore
// outlives a test, and SetUp has to empty it.
struct Destination {
    static inline std::vector<std::string> names;
    // A null destination is recorded as "(none)", so it shows up as an entry instead of being
    // dereferenced.
    static void Changed(PointController* const& p) { names.push_back(p ? p->name : "(none)"); }
};

class GameManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Destination::names.clear();
        GameEvents::current->OnNavigationDestinationChanged.Subscribe(&Destination::Changed);
    }
};

TEST_F(GameManagerTest, AFreshSaveSpawnsAtTheGarageAndNamesTheForest) {
    LoadWorld();
    ASSERT_TRUE(TripLog::truck);
    const PointController* garage = GameManager::Points().at("garage");
    EXPECT_LT(glm::length(TripLog::truck->transform().position() - garage->vehicleSpawnPoint->position()),
              0.5f);
    // Comparing the whole list also proves a single announcement: a repeated "forest" would make
    // it two entries long and fail.
    EXPECT_EQ(Destination::names, std::vector<std::string>{"forest"});
    // Every key a save can hold has a point: the garage and every building of the catalog.
    for (const auto& [key, source] : GameData::sources) EXPECT_TRUE(GameManager::Points().count(key)) << key;
    for (const auto& [key, factory] : GameData::factories)
        EXPECT_TRUE(GameManager::Points().count(key)) << key;
    EXPECT_TRUE(GameManager::Points().count("market"));
    // The truck starts outside every point's volume.
    Step(60);
    EXPECT_TRUE(TripLog::odometerAtFinish.empty());
}

TEST_F(GameManagerTest, AnUnknownSavedPositionStartsTheTripAtTheGarage) {
    PlayerData::general.SetCurrentPosition("old_quarry");
    LoadWorld();
    ASSERT_TRUE(TripLog::truck);
    EXPECT_TRUE(Logged("[GameManager/PointOf]: The world has no point \"old_quarry\"")) << logLines().back();
    const PointController* garage = GameManager::Points().at("garage");
    EXPECT_LT(glm::length(TripLog::truck->transform().position() - garage->vehicleSpawnPoint->position()),
              0.5f);
}

// A truck without a trailer ("none") drives alone and nothing is looked for; arriving stores the
// point as the new position and goes back to the map through the plain one-second transition.
TEST_F(GameManagerTest, ATripWithoutATrailerArrivesAndGoesStraightBackToTheMap) {
    PlayerData::general.SetCurrentDestination("sawmill");
    LoadWorld();
    ASSERT_TRUE(TripLog::truck);
    EXPECT_EQ(TripLog::trailer, nullptr);
    for (const auto& line : logLines()) EXPECT_EQ(line.find("no template"), std::string::npos) << line;
    // Raising the event directly replaces the drive, so the results can be checked at once without
    // stepping.
    GameEvents::current->TripFinish("sawmill");
    EXPECT_EQ(PlayerData::general.CurrentPosition(), "sawmill");
    EXPECT_EQ(ApplicationManager::nextSceneName, "Map");
    EXPECT_FALSE(ApplicationManager::showAdWhileLoading);
    EXPECT_TRUE(Logged("[ApplicationManager/LoadScene]: Loading the \"Map\" scene"));
}

TEST_F(GameManagerTest, SelectingTheCraneFreezesTruckAndTrailersAndLeavingItReleasesThem) {
    PlayerData::vehicles["tethys"].SetIsPurchased(true);
    Select("tethys", "trailer_boards_hitch_double");
    LoadWorld();
    ASSERT_TRUE(StepUntil([] { return TripLog::Count("VehicleReady") == 1; }, 60));
    std::vector<Rigidbody*> bodies{Truck()->rigidbody()};
    for (VehiclePhysics* t : Trailers()->Trailers()) bodies.push_back(t->rigidbody());
    // One truck and two trailers; without this count the loop below could pass while checking the
    // truck alone.
    ASSERT_EQ(bodies.size(), 3u);
    // Selecting comes first, because a release proves something only on bodies that were just made
    // kinematic.
    for (bool selected : {true, false}) {
        InputEvents::current->CraneSelected(selected);
        for (Rigidbody* rb : bodies) EXPECT_EQ(rb->isKinematic(), selected) << rb->gameObject()->name();
    }
}

}  // namespace
