#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "location/CargoFormat.h"
#include "support/GuidedPath.h"
#include "support/SqliteFile.h"
#include "support/TestRuntime.h"

// The game is a pure function of its save and its input: the same script played headless on two
// copies of one save leaves two saves the sqlite3 shell dumps byte for byte alike. The script
// touches what writes the most: the garage's purchases, a trip through the World's traffic, the
// forest's bay twice (automatic loading of three Logs, then the crane catching a fourth off the
// belt and setting it down on the bed).
namespace {

const std::string kPlay = std::string(kGaragePurchases) +
                          "tap playButton\nwait-scene Map\n"
                          // The trip: past the tutorial the map asks whether to drive or teleport.
                          "tap forest\ntap MapSourcePopup/Drive\ntap MapTeleportPopup/Drive\n"
                          "wait-scene World\nwait-scene Map\n"
                          "tap forest\ntap logs\nwait-scene Location\nwait 10\n"
                          "tap loadingButton\ntap SelectAutomatic\nslide slider 3\ntap actionButton\n"
                          "wait-scene Map\n"
                          "tap forest\ntap logs\nwait-scene Location\nwait 10\n"
                          "tap loadingButton\ntap SelectManual\ntap purchaseButton\n"
                          // The holds CraneBayTest found for the belt's end and the bed's first free slot.
                          "hold CraneRotate:1 16\nhold CraneMove:-1 1.7\nwait 4\nhold CraneLift:-1 1.7\nwait 1\n"
                          "tap CraneCatch\nhold CraneLift:1 1.5\nwait 1\n"
                          "hold CraneRotate:1 10.7\nhold CraneMove:-1 2.2\nwait 5\nhold CraneLift:-1 1.0\nwait 2\n";

int Units(const std::string& cargo) {
    const auto read = CargoFormat::Read(cargo);
    return read.errors.empty() ? static_cast<int>(read.records.size()) : -1;
}

TEST(DeterministicPlayTest, OneScriptOnTwoCopiesOfASaveLeavesTheSameSave) {
    TempDir dir;
    const std::string start = dir.file("start.db");
    std::string out;
    ASSERT_EQ(RunProgram({"--headless", "--store", start, "--frames", "5"}, &out, dir.path().string()), 0) << out;
    // The crane's manual mode opens once the tutorial is done.
    ASSERT_TRUE(FinishTutorial(start));
    const std::string script = dir.file("play.txt");
    std::ofstream(script) << kPlay;

    std::string dumps[2], logs[2];
    for (int run = 0; run < 2; ++run) {
        const std::string store = dir.file("run" + std::to_string(run) + ".db");
        std::filesystem::copy_file(start, store);
        ASSERT_EQ(RunProgram({"--headless", "--store", store, "--autodrive", "--script", script, "--seconds", "600"},
                             &logs[run], dir.path().string()),
                  0)
            << logs[run];
        dumps[run] = DumpStore(store);
        ASSERT_FALSE(dumps[run].empty());
    }
    // The play did what it is meant to exercise: a trip, three Logs paid for by the automatic
    // loading, and a fourth that only the crane can have put on the bed (it costs stock, no coins).
    for (const char* line : {"Loading the \"World\" scene", "tap SelectAutomatic", "tap CraneCatch"})
        EXPECT_NE(logs[0].find(line), std::string::npos) << line;
    const std::string store = dir.file("run0.db");
    EXPECT_EQ(Units(ReadStoredText(store, "gm_cargo_items_1").value_or("")), 4);
    // 1200 less mimas (400), its trailer (150), the power upgrade (500) and three Logs at 20.
    EXPECT_EQ(ReadStoredText(store, "gm_general_coins"), "90");
    EXPECT_EQ(dumps[1], dumps[0]);
}

}  // namespace
