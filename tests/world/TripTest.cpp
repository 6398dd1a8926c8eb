#include <gtest/gtest.h>

#include <cmath>

#include "WorldFixture.h"
#include "location/CargoFormat.h"
#include "platform/runtime/Time.h"
#include "platform/vehicle/VehicleHitch.h"
#include "support/SqliteFile.h"

namespace {

// The tutorial's five Logs on the first trailer, as it stores them before the sawmill trip.
const char* kTutorialLogs =
    "{\"name\":\"Logs\",\"position\":{\"x\":-0.78,\"y\":1.665,\"z\":-0.1},\"rotation\":{\"x\":0.0,\"y\":0.0,"
    "\"z\":0.0,\"w\":1.0}};"
    "{\"name\":\"Logs\",\"position\":{\"x\":-0.26,\"y\":1.665,\"z\":-0.1},\"rotation\":{\"x\":0.0,\"y\":0.0,"
    "\"z\":0.0,\"w\":1.0}};"
    "{\"name\":\"Logs\",\"position\":{\"x\":0.256,\"y\":1.665,\"z\":-0.1},\"rotation\":{\"x\":0.0,\"y\":0.0,"
    "\"z\":0.0,\"w\":1.0}};"
    "{\"name\":\"Logs\",\"position\":{\"x\":0.78,\"y\":1.665,\"z\":-0.1},\"rotation\":{\"x\":0.0,\"y\":0.0,"
    "\"z\":0.0,\"w\":1.0}};"
    "{\"name\":\"Logs\",\"position\":{\"x\":-0.78,\"y\":2.17,\"z\":-0.1},\"rotation\":{\"x\":0.0,\"y\":0.0,"
    "\"z\":0.0,\"w\":1.0}};";

class TripTest : public WorldTest {
protected:
    // Drives the loaded World scene with the autodrive until the trip ends, measuring the
    // distance from the truck's own positions frame by frame.
    struct Drive {
        bool finished = false;
        double seconds = 0.0;
        float measured = 0.0f;
        float maxSpeed = 0.0f;
        int onBedAtEnd = -1;
        float maxCornerSpeed = 0.0f;  // fastest within 8 m of a bend of the planned path
        float lastSpeed = 0.0f;       // at the frame the trip ended
    };
    Drive DriveToTheEnd(double limitSeconds = 240.0) {
        Drive d;
        Vector3 last{0.0f};
        bool have = false;
        const double start = Time::timeAsDouble();
        while (TripLog::Count("TripFinish:" + PlayerData::general.CurrentDestination()) == 0 &&
               TripLog::odometerAtFinish.empty() && Time::timeAsDouble() - start < limitSeconds) {
            Step();
            if (VehiclePhysics* v = Truck()) {
                const Vector3 p = v->transform()->position();
                if (have) d.measured += std::hypot(p.x - last.x, p.z - last.z);
                last = p;
                have = true;
                d.maxSpeed = std::max(d.maxSpeed, v->speed());
                d.lastSpeed = v->speed();
                if (const AutoDriver* driver = SceneManager::FindObjectOfType<AutoDriver>()) {
                    const auto& path = driver->path();
                    for (size_t i = 1; i + 1 < path.size(); ++i)
                        if (std::hypot(p.x - path[i].x, p.z - path[i].z) < 8.0f)
                            d.maxCornerSpeed = std::max(d.maxCornerSpeed, v->speed());
                }
            }
            if (TrailerController* t = Trailers()) d.onBedAtEnd = t->GetCargoAmount();
        }
        d.finished = !TripLog::odometerAtFinish.empty();
        d.seconds = Time::timeAsDouble() - start;
        return d;
    }
};

TEST_F(TripTest, TheAutodriveTakesTheTruckFromTheGarageIntoTheForestsVolume) {
    // A fresh save: at the garage, bound for the forest, in the tutorial's truck.
    ASSERT_EQ(PlayerData::general.CurrentPosition(), "garage");
    ASSERT_EQ(PlayerData::general.CurrentDestination(), "forest");
    PlayerData::vehicles["mimas"].SetIsPurchased(true);
    Select("mimas", "none");
    PlayerData::vehicles["mimas"].SetOdometer(250);
    AutoDriver::enabledForWorld = true;
    LoadWorld();

    const Drive d = DriveToTheEnd();
    ASSERT_TRUE(d.finished) << "no arrival after " << d.seconds << " s";
    EXPECT_EQ(TripLog::events.back(), "TripFinish:forest");
    EXPECT_EQ(TripLog::Count("TripFinish:forest"), 1);
    EXPECT_EQ(PlayerData::general.CurrentPosition(), "forest");
    const float odometer = TripLog::odometerAtFinish.front();
    EXPECT_EQ(PlayerData::vehicles["mimas"].Odometer(), 250 + static_cast<int>(odometer));
    // The truck's speed integral and its path agree; the trip is about the road distance.
    EXPECT_NEAR(odometer, d.measured, d.measured * 0.02f);
    EXPECT_GT(d.measured, 350.0f);
    EXPECT_LT(d.measured, 460.0f);
    // Fast on the straights, slow through the bends, gentle into the forest's volume.
    EXPECT_GT(d.maxSpeed, 10.0f);
    EXPECT_GT(d.maxCornerSpeed, 1.0f);
    EXPECT_LT(d.maxCornerSpeed, 7.0f);
    EXPECT_LT(d.lastSpeed, 4.5f);
    std::printf(
        "trip garage -> forest: %.1f m driven in %.1f s of game time, odometer +%d m, top speed %.1f m/s, "
        "%.1f m/s at most in bends, %.1f m/s on arrival\n",
        d.measured, d.seconds, static_cast<int>(odometer), d.maxSpeed, d.maxCornerSpeed, d.lastSpeed);

    // The trip ends in the map.
    ASSERT_TRUE(StepUntil([this] { return ActiveScene() == "Map"; }, 1200));
}

struct Train {
    const char* truck;
    const char* trailer;
    int bodies;
};

class LoadedTripTest : public TripTest, public ::testing::WithParamInterface<Train> {};

TEST_P(LoadedTripTest, LogsStayAboardThroughTheTripAndComeBackAtTheirSavedPoses) {
    const Train train = GetParam();
    PlayerData::vehicles[train.truck].SetIsPurchased(true);
    Select(train.truck, train.trailer);
    PlayerData::point.SetAction(LocationAction::Import);  // on the way to deliver: poses are kept
    for (int i = 1; i <= train.bodies; ++i) PlayerData::cargo.SetItems(kTutorialLogs, i);
    const int aboard = 5 * train.bodies;
    AutoDriver::enabledForWorld = true;
    LoadWorld();
    ASSERT_TRUE(StepUntil([&] { return Trailers() && Trailers()->GetCargoAmount() == aboard; }, 120));

    const Drive d = DriveToTheEnd();
    ASSERT_TRUE(d.finished) << "no arrival after " << d.seconds << " s";
    EXPECT_EQ(PlayerData::general.CurrentPosition(), "forest");
    EXPECT_EQ(d.onBedAtEnd, aboard);
    EXPECT_GT(d.maxSpeed, 8.0f);  // a real drive, not a crawl
    std::printf(
        "loaded trip garage -> forest (%s, %s): %.1f m in %.1f s, top speed %.1f m/s, %d of %d logs aboard\n",
        train.truck, train.trailer, d.measured, d.seconds, d.maxSpeed, d.onBedAtEnd, aboard);

    // Nothing left a bed, so every string is the one the trip started with.
    for (int i = 2; i <= train.bodies; ++i) EXPECT_EQ(PlayerData::cargo.GetItems(i), kTutorialLogs) << i;
    const std::string stored = PlayerData::cargo.GetItems(1);
    const auto read = CargoFormat::Read(stored);
    EXPECT_TRUE(read.errors.empty());
    ASSERT_EQ(read.records.size(), 5u);

    // The next scene (the trip onwards from the forest) restores the same units at those poses.
    ASSERT_TRUE(StepUntil([this] { return ActiveScene() == "Map"; }, 1200));
    TripLog::Clear();
    AutoDriver::enabledForWorld = false;
    PlayerData::general.SetCurrentDestination("sawmill");
    SceneManager::LoadScene("World");
    // Checked in the frame the set is spawned: at most one physics step (a fall of well under a
    // millimetre) can have moved anything.
    ASSERT_TRUE(StepUntil([this] { return Trailers() != nullptr; }, 5));
    CargoController* bed = Trailers()->CargoControllers().at(0);
    std::vector<GameObject*> units;
    for (auto& child : bed->gameObject()->children())
        if (child->CompareTag("Cargo")) units.push_back(child.get());
    ASSERT_EQ(units.size(), 5u);
    for (size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(units[i]->name(), "Logs");
        const Vector3 p = units[i]->transform().localPosition();
        EXPECT_LT(glm::length(p - read.records[i].position), 1e-3f) << i;
    }
    // They settle on the bed and join its list.
    ASSERT_TRUE(StepUntil([&] { return bed->Cargo().size() == 5; }, 120));
    StepSeconds(2.0);
    for (size_t i = 0; i < units.size(); ++i)
        EXPECT_LT(glm::length(units[i]->transform().localPosition() - read.records[i].position), 0.05f) << i;
    EXPECT_EQ(PlayerData::cargo.GetItems(1), stored);
}

INSTANTIATE_TEST_SUITE_P(Trains, LoadedTripTest,
                         ::testing::Values(Train{"mimas", "trailer_timber_hitch_single", 1},
                                           Train{"titan", "trailer_timber_short_triple", 3}),
                         [](const auto& info) { return std::string(info.param.truck); });

TEST(TripProgramTest, TheProgramDrivesAWholeTripWithTheAutodrive) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    std::string out;
    ASSERT_EQ(
        RunProgram({"--headless", "--store", store, "--scene", "World", "--autodrive", "--seconds", "150"},
                   &out, dir.path().string()),
        0)
        << out;
    EXPECT_NE(out.find("Handle event OnTripFinish"), std::string::npos) << out;
    // The autodrive moved the lever as a player does: out of park into drive.
    EXPECT_NE(out.find("Handle event OnShift"), std::string::npos) << out;
    EXPECT_NE(out.find("Loading the \"Map\" scene"), std::string::npos) << out;
    EXPECT_EQ(ReadStoredText(store, "gm_general_position").value_or(""), "forest");
}

}  // namespace
