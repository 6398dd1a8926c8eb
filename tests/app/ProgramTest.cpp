#include <algorithm>
#include <filesystem>
#include <fstream>

#include <signal.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/store/RawDatabase.h"
#include "support/ProgramProcess.h"

#include "support/GuidedPath.h"
#include "support/SqliteFile.h"
#include "support/TestRuntime.h"

namespace {

TEST(ProgramTest, FreshStoreStartsInTheGarageAndRecordsTheVersion) {
    TempDir dir;
    std::string out;
    const std::string store = dir.file("save.db");
    ASSERT_EQ(RunProgram({"--headless", "--store", store, "--seconds", "5"}, &out, dir.path().string()), 0)
        << out;
    EXPECT_NE(out.find("[ApplicationManager/LoadScene]: Loading the \"Garage\" scene"), std::string::npos)
        << out;
    EXPECT_TRUE(ReadStoredText(store, "gm_app_version").has_value());
    EXPECT_EQ(IntegrityCheck(store), "ok");
}

TEST(ProgramTest, AStoredBuildingPositionStartsInTheMap) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    ASSERT_TRUE(WriteStoredValue(store, "gm_general_position", "string", "'forest'"));
    std::string out;
    ASSERT_EQ(RunProgram({"--headless", "--store", store, "--seconds", "5"}, &out, dir.path().string()), 0)
        << out;
    EXPECT_NE(out.find("Loading the \"Map\" scene"), std::string::npos) << out;
    EXPECT_EQ(out.find("Loading the \"Garage\" scene"), std::string::npos) << out;
}

// A save no game of this version wrote, or whose values are absurd, still starts the game: the
// newer save is kept aside untouched with a message, and each absurd value is refused with a
// warning and its default used (a fresh save starts in the garage with 1200 coins).
TEST(ProgramTest, AHostileSaveStartsTheGameWithItsDefaults) {
    const struct {
        const char* key;
        const char* kind;
        const char* value;  // an SQL literal
        const char* message;
    } cases[] = {
        {"gm_app_version", "string", "'99999999999999999999999.0'", "newer than this game"},
        {"gm_general_position", "string", "'forest' || hex(zeroblob(600000))", "skipped the row \"gm_general_position\""},
        {"gm_general_coins", "int", "123456789012345678901234567890", "skipped the row \"gm_general_coins\""},
        {"gm_general_coins", "int", "'99999999999999999999'", "skipped the row \"gm_general_coins\""},
        {"gm_settings_scale", "float", "1e400", "skipped the row \"gm_settings_scale\""},
        {"gm_settings_scale", "float", "0.0/0.0", "skipped the row \"gm_settings_scale\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        TempDir dir;
        const std::string store = dir.file("save.db");
        const bool newer = std::string(c.key) == "gm_app_version";
        // Past the tutorial, whose locks hold the garage's buttons; the newer save's fresh one
        // starts it, so that case only starts.
        if (!newer) {
            ASSERT_TRUE(FinishTutorial(store));
        }
        ASSERT_TRUE(WriteStoredValue(store, c.key, c.kind, c.value));
        const std::string before = DumpStore(store);
        // The truck bought in the garage (400) shows the coins the game went by.
        const std::string script = dir.file("buy.txt");
        std::ofstream(script) << (newer ? "wait-scene Garage\n" : "wait-scene Garage\ntap purchaseButton\n");
        std::string out;
        ASSERT_EQ(RunProgram({"--headless", "--store", store, "--script", script}, &out, dir.path().string()), 0)
            << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        if (!newer) {
            EXPECT_EQ(ReadStoredText(store, "gm_general_coins"), "800");
        }
        EXPECT_EQ(IntegrityCheck(store), "ok");
        std::vector<std::string> aside;
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            if (const std::string name = e.path().filename().string();
                name.rfind("save.db.newer-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                aside.push_back(e.path().string());
        if (newer) {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(DumpStore(aside[0]), before);
        } else {
            EXPECT_TRUE(aside.empty());
        }
    }
}

TEST(ProgramTest, BadCommandLinesExitWithStatusTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--bogus"},
             {"--frames", "x"},
             {"--headless", "--scene", "Nowhere", "--frames", "1"},
             // the start-up scene is where every run begins; a second one would be a second
             // application object
             {"--headless", "--scene", "Startup", "--frames", "120"}}) {
        TempDir dir;
        std::string out;
        EXPECT_EQ(RunProgram(args, &out, dir.path().string()), 2) << args[0] << " " << args.back();
        EXPECT_FALSE(out.empty());
    }
}

TEST(ProgramTest, AnUnopenableStoreIsAClearErrorNotACrash) {
    TempDir dir;
    std::string out;
    // A path below a regular file cannot be created, whoever runs the test.
    const std::string blocker = dir.file("file");
    ASSERT_TRUE(WriteStoredValue(blocker, "k", "int", "1"));
    const int status = RunProgram({"--headless", "--store", blocker + "/save.db", "--frames", "3"}, &out,
                                  dir.path().string());
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("save.db"), std::string::npos) << out;
}

TEST(ProgramTest, AScriptLineNamingAMissingControlStopsTheRunWithStatusThree) {
    TempDir dir;
    const std::string script = dir.file("play.txt");
    {
        FILE* f = std::fopen(script.c_str(), "w");
        std::fputs("# the garage first\nwait-scene Garage\ntap noSuchButton\nwait 100\n", f);
        std::fclose(f);
    }
    std::string out;
    const int status =
        RunProgram({"--headless", "--store", dir.file("save.db"), "--script", script, "--seconds", "60"},
                   &out, dir.path().string());
    EXPECT_EQ(status, 3) << out;
    EXPECT_NE(out.find(":3: tap noSuchButton"), std::string::npos) << out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ProgramTest, SixtyFiveSecondsOfGameTimeProduceSixLogsInTheForest) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    std::string out;
    ASSERT_EQ(RunProgram({"--headless", "--store", store, "--seconds", "65"}, &out, dir.path().string()), 0)
        << out;
    EXPECT_EQ(ReadStoredText(store, "gm_point_forest_resources_logs"), "6");
}

// A broken catalog stops the start before the save is touched.
TEST(ProgramTest, ABrokenCatalogStopsTheStartAndWritesNothing) {
    const std::string catalog = ReadFile(std::string(HAULROAD_SOURCE_DATA_DIR) + "/catalog.json");
    ASSERT_FALSE(catalog.empty());
    struct Case {
        std::string name;
        std::string text;
        std::string expected;
    };
    std::string duplicate = catalog;
    const size_t tethys = duplicate.find("\"key\": \"tethys\"");
    ASSERT_NE(tethys, std::string::npos);
    duplicate.replace(tethys, std::string("\"key\": \"tethys\"").size(), "\"key\": \"mimas\"");
    std::string broken = catalog;
    broken.replace(broken.find("\"key\": \"forest\""), 15, "\"key\": forest");
    std::string twice = catalog;
    twice.replace(twice.find("\"amount\": 400"), 13, "\"amount\": 400, \"amount\": 5");
    const Case cases[] = {{"duplicate vehicle key", duplicate, "mimas"},
                          {"broken JSON value", broken, "catalog.json"},
                          {"a field given twice", twice, "vehicles[0].purchasePrice: field \"amount\": given twice"}};
    for (const auto& c : cases) {
        TempDir dir;
        std::filesystem::create_directories(dir.path() / "data");
        std::filesystem::copy_file(std::string(HAULROAD_SOURCE_DATA_DIR) + "/world.json",
                                   dir.path() / "data/world.json");
        std::ofstream(dir.file("data/catalog.json")) << c.text;
        std::string out;
        const int status = RunProgram(
            {"--headless", "--store", dir.file("save/save.db"), "--data", dir.file("data"), "--frames", "10"},
            &out, dir.path().string());
        EXPECT_NE(status, 0) << c.name << "\n" << out;
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << "\n" << out;
        EXPECT_FALSE(std::filesystem::exists(dir.file("save/save.db"))) << c.name;
    }
}

// The first cycle from a fresh save as a player plays it, through the first trade: the garage
// purchases, the map, a trip driven by the autodrive, the trade that enters the forest's bay,
// automatic loading of five Logs there, and the drive out back to the map.
TEST(ProgramTest, AFreshSavePlaysFromTheGarageToFiveLogsBoughtInTheForestsLoadingBay) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    const std::string script = dir.file("play.txt");
    ASSERT_TRUE(FinishTutorial(store));  // the tutorial's own path has its own test
    std::ofstream(script) << kGaragePurchases
                          << "tap playButton\n"
                             "wait-scene Map\n"
                             "tap forest\n"
                             "tap MapSourcePopup/Drive\n"
                             "tap MapTeleportPopup/Drive\n"
                             "wait-scene World\n"
                             "wait-scene Map\n"
                             "tap forest\n"
                             "tap logs\n"
                             "wait-scene Location\n"
                             "wait 18\n"
                             "tap loadingButton\n"
                             "tap SelectAutomatic\n"
                             "slide slider 5\n"
                             "tap actionButton\n"
                             "wait-scene Map\n";
    std::string out;
    ASSERT_EQ(
        RunProgram({"--headless", "--store", store, "--autodrive", "--script", script, "--seconds", "300"},
                   &out, dir.path().string()),
        0)
        << out;
    EXPECT_EQ(ReadStoredText(store, "gm_general_position"), "forest");
    EXPECT_EQ(ReadStoredText(store, "gm_point_local_action"), "purchase");
    EXPECT_EQ(ReadStoredText(store, "gm_point_local_resource"), "logs");
    // 150 coins after the garage, less five Logs at 20.
    EXPECT_EQ(ReadStoredText(store, "gm_general_coins"), "50");
    const auto cargo = ReadStoredText(store, "gm_cargo_items_1");
    ASSERT_TRUE(cargo.has_value());
    EXPECT_EQ(std::count(cargo->begin(), cargo->end(), ';'), 5);
    EXPECT_NE(out.find("Loading the \"Location\" scene"), std::string::npos);
    const auto odometer = ReadStoredText(store, "gm_vehicle_mimas_odometer");
    ASSERT_TRUE(odometer.has_value());
    EXPECT_GT(std::stoi(*odometer), 300);  // garage to forest is about 400 m by road, and the yard
    EXPECT_EQ(IntegrityCheck(store), "ok");
}

// Buying a truck and quitting straight away: the money burst of the purchase is still waiting for
// its 3 seconds when the run ends, and goes into the event log at the quit.
TEST(ProgramTest, TheMoneyBurstOfAPurchaseJustBeforeQuittingIsReported) {
    TempDir dir;
    const std::string script = dir.file("buy.txt");
    std::ofstream(script) << "wait-scene Garage\ntap purchaseButton\n";
    ASSERT_TRUE(FinishTutorial(dir.file("save.db")));
    std::string out;
    ASSERT_EQ(RunProgram({"--headless", "--store", dir.file("save.db"), "--script", script}, &out,
                         dir.path().string()),
              0)
        << out;
    const std::string events = ReadFile(dir.file("analytics_events.jsonl"));
    EXPECT_NE(events.find("unlock_vehicle_mimas"), std::string::npos) << events;
    EXPECT_NE(events.find("currency_coins_spend"), std::string::npos) << events;
    EXPECT_NE(out.find("Event \"currency_coins_spend\" with parameter \"value\" and value \""), std::string::npos)
        << out;
}

// A save another running game holds is refused at the start with a clear message and status 1,
// rather than two games overwriting each other's values; the first game goes on and saves.
TEST(ProgramTest, ASaveAnotherRunningGameHoldsIsRefusedAtTheStart) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    ProgramProcess first({"--headless", "--store", store, "--seconds", "100000"}, dir.file("first.txt"),
                         dir.path().string());
    ASSERT_TRUE(first.started());
    ASSERT_FALSE(first.Wait(1.5).has_value()) << first.output();
    std::string out;
    EXPECT_EQ(RunProgram({"--headless", "--store", store, "--frames", "5"}, &out, dir.path().string()), 1) << out;
    EXPECT_NE(out.find("another running game is using it"), std::string::npos) << out;
    // The first game's first production tick (10 s of game time) comes later in a slow
    // (sanitizer) build: wait for it in wall time rather than assume it.
    for (int i = 0; i < 300 && !ReadStoredText(store, "gm_point_forest_resources_logs"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(20), 0) << first.output();
    EXPECT_EQ(IntegrityCheck(store), "ok");
    EXPECT_TRUE(ReadStoredText(store, "gm_point_forest_resources_logs").has_value());
}

// Another program that holds the save's write lock when the game ends makes the last values
// unwritable: the game says so and ends with status 4 instead of 0.
TEST(ProgramTest, ValuesLostAtTheEndAreAMessageAndAFailedExit) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    ProgramProcess game({"--headless", "--store", store, "--seconds", "100000"}, dir.file("game.txt"),
                        dir.path().string());
    ASSERT_TRUE(game.started());
    ASSERT_FALSE(game.Wait(1.0).has_value()) << game.output();
    RawDatabase other(store);
    // The game commits every frame, so the lock may be taken by it at the moment we ask.
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < 200 && rc != SQLITE_OK; ++attempt) {
        rc = other.Exec("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(rc, SQLITE_OK) << other.error();
    // Production goes on writing stock while the lock is held: wait for a tick (10 s of game
    // time, which a slow sanitizer build under load may take several seconds of wall time to run).
    auto ticks = [&] {
        const std::string out = game.output();
        size_t n = 0;
        for (size_t at = out.find("OnResourceProduced"); at != std::string::npos;
             at = out.find("OnResourceProduced", at + 1))
            ++n;
        return n;
    };
    const size_t before = ticks();
    for (int i = 0; i < 300 && ticks() == before; ++i) ASSERT_FALSE(game.Wait(0.1).has_value()) << game.output();
    ASSERT_GT(ticks(), before) << game.output();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(20), 4) << game.output();
    EXPECT_NE(game.output().find("unsaved value(s) on closing \"" + store + "\""), std::string::npos)
        << game.output();
    other.Exec("ROLLBACK");
}

}  // namespace
