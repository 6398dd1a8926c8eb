#include <fstream>

#include <gtest/gtest.h>

#include "support/GuidedPath.h"
#include "support/SqliteFile.h"
#include "support/TestRuntime.h"

namespace {

// The garage's part of the guided path played by the program itself from an input script, with
// Enter for play; the save file shows the outcome.
TEST(GarageProgramTest, AScriptedGuidedPathLeavesItsPurchasesInTheSaveFile) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    const std::string script = dir.file("garage.txt");
    ASSERT_TRUE(FinishTutorial(store));  // the upgrade is not part of the tutorial
    std::ofstream(script) << kGaragePurchases
                          << "key Return\n"
                             "wait-scene Map\n";
    std::string out;
    ASSERT_EQ(RunProgram({"--headless", "--store", store, "--script", script, "--seconds", "60"}, &out,
                         dir.path().string()),
              0)
        << out;
    EXPECT_NE(out.find("Loading the \"Map\" scene"), std::string::npos) << out;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"gm_vehicle_mimas_purchased", "1"},
        {"gm_vehicle_mimas_trailer_timber_hitch_single", "1"},
        {"gm_vehicle_mimas_trailer", "trailer_timber_hitch_single"},
        {"gm_general_vehicle", "mimas"},
        {"gm_vehicle_mimas_upgrade_power", "1"},
        {"gm_general_coins", "150"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(ReadStoredText(store, key), value) << key;
}

}  // namespace
