#include <string>

#include <gtest/gtest.h>

#include "support/SqliteFile.h"
#include "support/TestRuntime.h"
#include "support/TradeCycleScript.h"

namespace {

// The trade cycle of support/TradeCycleScript.h through the real program.
TEST(TradeCycleTest, AFreshSaveBuildsTheSawmillAndSellsItsPlanksForMoreThanItSpent) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    const std::string script = dir.file("cycle.txt");
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(kTradeCycle.c_str(), f);
        std::fclose(f);
    }
    // The autodrive plays the economy, not the tutorial (whose path has its own tests).
    ASSERT_TRUE(FinishTutorial(store));
    std::string out;
    ASSERT_EQ(RunProgram({"--headless", "--store", store, "--autodrive", "--script", script, "--seconds", "3000"},
                         &out, dir.path().string()),
              0)
        << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
    EXPECT_EQ(ReadStoredText(store, "gm_point_sawmill_built"), "1");
    // 1200 coins less mimas (400) and its trailer (150) leave 650 for the cycle; 24 Logs at 20
    // cost 480; 4 Planks at 80, paid double, bring 640.
    EXPECT_EQ(ReadStoredText(store, "gm_general_coins"), "810");
    // 24 Logs delivered: 12 built the sawmill, 8 made the 4 Planks.
    EXPECT_EQ(ReadStoredText(store, "gm_point_sawmill_resources_logs"), "4");
    EXPECT_EQ(ReadStoredText(store, "gm_cargo_items_1").value_or(""), "");
    EXPECT_EQ(ReadStoredText(store, "gm_general_position"), "market");
    EXPECT_EQ(IntegrityCheck(store), "ok");
}

}  // namespace
