/*
 * Plays the start and end of trips to check the order in which a truck and its trailers are
 * hitched, how upgrade levels become engine, steering and brake values, and what is added to the
 * saved odometer. The world tests prepare PlayerData and the selection, call LoadWorld and then
 * step until TripLog counts a VehicleReady, since hitching takes steps of its own. The level
 * formula is also checked alone, without a world.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "core/events/InputEvents.h"
#include "economy/GameData.h"
#include "platform/vehicle/VehicleHitch.h"
#include "platform/vehicle/VehicleTrailer.h"

namespace {

using PlayerControllerTest = WorldTest;

TEST_F(PlayerControllerTest, AThreeBodySetIsHitchedInThreeStepsAndTheTruckIsReadyAfterTheThird) {
    PlayerData::vehicles["titan"].SetIsPurchased(true);
    Select("titan", "trailer_timber_short_triple");
    LoadWorld();
    ASSERT_TRUE(StepUntil([] { return TripLog::Count("VehicleReady") > 0; }, 120));
    // More steps after the first report give a repeated one time to appear, which the exact count
    // then catches.
    Step(30);
    EXPECT_EQ(TripLog::Count("VehicleReady"), 1);
    ASSERT_EQ(TripLog::attachStepsAtReady.size(), 1u);
    EXPECT_EQ(TripLog::attachStepsAtReady[0], 3);
    // Spawned first, then the set, then ready.
    EXPECT_EQ(TripLog::events,
              (std::vector<std::string>{"VehicleSpawned", "TrailerSpawned", "VehicleReady"}));

    // truck -> 0, 0 -> 1, 1 -> 2, each hitch holding the next body's coupling.
    const auto& bodies = Trailers()->Trailers();
    ASSERT_EQ(bodies.size(), 3u);
    // The truck sits at index 0, so expected[i] pulls bodies[i]: for i = 2 the puller is bodies[1]
    // and the towed body is bodies[2].
    std::vector<VehiclePhysics*> expected{Truck(), bodies[0], bodies[1], bodies[2]};
    EXPECT_EQ(Truck()->Train(), expected);
    for (size_t i = 0; i < bodies.size(); ++i) {
        VehiclePhysics* puller = expected[i];
        // Fatal on failure, as the next line dereferences the attached trailer.
        ASSERT_TRUE(puller->hitch()->isAttached());
        EXPECT_EQ(&puller->hitch()->attachedTrailer()->vehicle(), bodies[i]);
        EXPECT_LT(puller->hitch()->separation(), 0.01f);
    }
    // Beds use the save slots 1, 2 and 3 in hitching order.
    ASSERT_EQ(Trailers()->CargoControllers().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Trailers()->CargoControllers()[i]->Index(), i + 1);
}

TEST_F(PlayerControllerTest, WithoutATrailerTheTruckReportsReadyByItselfAfterItWasAnnounced) {
    Select("mimas", "none");
    LoadWorld();
    ASSERT_TRUE(StepUntil([] { return TripLog::Count("VehicleReady") > 0; }, 60));
    Step(30);
    EXPECT_EQ(TripLog::events, (std::vector<std::string>{"VehicleSpawned", "VehicleReady"}));
    EXPECT_FALSE(TripLog::trailer);
    EXPECT_TRUE(SceneManager::FindObjectsOfType<TrailerController>().empty());
}

// Level 5 of 10 lies halfway: 100 + (600 - 100) * 5 / 10 = 350 for power, and likewise 135 and
// 30000.
TEST(PlayerControllerLevelTest, LevelsMoveLinearlyThroughTheDesignRanges) {
    struct Case {
        int level;
        float power, handling, brakes;
    };
    // The design defaults: each level adds 50 kW, 9 degrees per second and 5000 N·m.
    for (const Case& c : {Case{0, 100.0f, 90.0f, 5000.0f}, Case{5, 350.0f, 135.0f, 30000.0f},
                          Case{10, 600.0f, 180.0f, 55000.0f}}) {
        EXPECT_FLOAT_EQ(PlayerController::LevelValue(100.0f, 600.0f, c.level), c.power) << c.level;
        EXPECT_FLOAT_EQ(PlayerController::LevelValue(90.0f, 180.0f, c.level), c.handling) << c.level;
        EXPECT_FLOAT_EQ(PlayerController::LevelValue(5000.0f, 55000.0f, c.level), c.brakes) << c.level;
    }
}

TEST_F(PlayerControllerTest, TheSpawnedTruckRunsWithItsUpgradeLevels) {
    const VehicleGameData& g = GameData::vehicles["tethys"];
    for (int level : {0, 5, 10}) {
        SCOPED_TRACE(level);
        // Dropping the previous level's events keeps its VehicleReady from ending this pass's wait
        // too early.
        TripLog::Clear();
        VehicleData& r = PlayerData::vehicles["tethys"];
        r.SetPowerLevel(level);
        r.SetHandlingLevel(level);
        r.SetBrakesLevel(level);
        Select("tethys", "none");
        LoadWorld();
        ASSERT_TRUE(StepUntil([] { return TripLog::Count("VehicleReady") > 0; }, 60));
        const float share = static_cast<float>(level) / 10.0f;
        EXPECT_NEAR(Truck()->engine().maxPower(),
                    g.minEnginePower + (g.maxEnginePower - g.minEnginePower) * share, 1e-3f);
        EXPECT_NEAR(Truck()->steering().turnRate, g.minHandling + (g.maxHandling - g.minHandling) * share,
                    1e-3f);
        // The tolerance is wider here because floats near 55000 are about 0.004 apart, more than
        // the 1e-3 used above.
        EXPECT_NEAR(Truck()->brakes().maxTorque,
                    g.minBrakeForce + (g.maxBrakeForce - g.minBrakeForce) * share, 1e-2f);
    }
}

TEST_F(PlayerControllerTest, TheOdometerAddsWholeMetresAtTripEnd) {
    Select("mimas", "none");
    // A non-zero start shows that the trip is added to the saved value and does not replace it.
    PlayerData::vehicles["mimas"].SetOdometer(1000);
    LoadWorld();
    ASSERT_TRUE(StepUntil([] { return TripLog::Count("VehicleReady") > 0; }, 60));
    // Reverse a little: distance counts whichever way the truck rolls. The scene's driving input
    // owns the truck's controls, so drive through its events.
    InputEvents& input = *InputEvents::current;
    input.Shift(1);
    input.Throttle(1);
    StepSeconds(2.0);
    input.Throttle(0);
    input.Brakes(1);
    StepSeconds(2.0);
    const float driven = TripLog::Player()->Odometer();
    ASSERT_GT(driven, 2.0f);
    // No step runs between reading the distance and ending the trip, so both use the same figure.
    // The cast below drops the fraction: 7.9 m would turn 1000 into 1007.
    GameEvents::current->TripFinish("forest");
    EXPECT_EQ(PlayerData::vehicles["mimas"].Odometer(), 1000 + static_cast<int>(driven));
}

}  // namespace
