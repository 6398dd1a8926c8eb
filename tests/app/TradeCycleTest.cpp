#include <string>

#include <gtest/gtest.h>

#include "support/SqliteFile.h"
#include "support/TestRuntime.h"

namespace {

// The whole trade cycle from a fresh save, through the real program as a player plays it (the
// autodrive at the wheel on the roads and in the bays): a truck and trailer from the garage, three
// loads of Logs bought in the forest and delivered to the sawmill, which the first two build, the
// third crafted into Planks, four Planks loaded at the sawmill and sold at the market.
constexpr const char* kTradeCycle =
        "# the garage: mimas and its timber trailer, no upgrade\n"
        "wait-scene Garage\n"
        "tap purchaseButton\n"
        "tap ChangeSection\n"
        "tap trailer_timber_hitch_single\n"
        "tap purchaseButton\n"
        "tap playButton\n"
        "wait-scene Map\n"
        "# three loads of Logs for the sawmill: two build it, the third is crafted into Planks\n"
        "tap forest\n"
        "tap MapSourcePopup/Drive\n"
        "tap MapTeleportPopup/Drive\n"
        "wait-scene World\n"
        "wait-scene Map\n"
        "wait 60\n"
        "tap forest\n"
        "tap logs\n"
        "wait-scene Location\n"
        "wait 18\n"
        "tap loadingButton\n"
        "tap SelectAutomatic\n"
        "slide slider 8\n"
        "tap actionButton\n"
        "wait-scene Map\n"
        "drag mapView 0 500\n"
        "tap sawmill\n"
        "tap MapBuildingPopup/Drive\n"
        "tap MapTeleportPopup/Drive\n"
        "wait-scene World\n"
        "wait-scene Map\n"
        "tap sawmill\n"
        "tap logs\n"
        "wait-scene Location\n"
        "wait 18\n"
        "tap loadingButton\n"
        "tap SelectAutomatic\n"
        "slide slider 8\n"
        "tap actionButton\n"
        "wait-scene Map\n"
        "drag mapView 0 -500\n"
        "tap forest\n"
        "tap MapSourcePopup/Drive\n"
        "tap MapTeleportPopup/Drive\n"
        "wait-scene World\n"
        "wait-scene Map\n"
        "wait 40\n"
        "tap forest\n"
        "tap logs\n"
        "wait-scene Location\n"
        "wait 18\n"
        "tap loadingButton\n"
        "tap SelectAutomatic\n"
        "slide slider 8\n"
        "tap actionButton\n"
        "wait-scene Map\n"
        "drag mapView 0 500\n"
        "tap sawmill\n"
        "tap MapBuildingPopup/Drive\n"
        "tap MapTeleportPopup/Drive\n"
        "wait-scene World\n"
        "wait-scene Map\n"
        "tap sawmill\n"
        "tap logs\n"
        "wait-scene Location\n"
        "wait 18\n"
        "tap loadingButton\n"
        "tap SelectAutomatic\n"
        "slide slider 8\n"
        "tap actionButton\n"
        "wait-scene Map\n"
        "tap sawmill\n"
        "tap MapBuildingPopup/Build\n"
        "wait 1\n"
        "tap MapFactoryPopup/Close\n"
        "drag mapView 0 -500\n"
        "tap forest\n"
        "tap MapSourcePopup/Drive\n"
        "tap MapTeleportPopup/Drive\n"
        "wait-scene World\n"
        "wait-scene Map\n"
        "wait 40\n"
        "tap forest\n"
        "tap logs\n"
        "wait-scene Location\n"
        "wait 18\n"
        "tap loadingButton\n"
        "tap SelectAutomatic\n"
        "slide slider 8\n"
        "tap actionButton\n"
        "wait-scene Map\n"
        "drag mapView 0 500\n"
        "tap sawmill\n"
        "tap MapFactoryPopup/Drive\n"
        "tap MapTeleportPopup/Drive\n"
        "wait-scene World\n"
        "wait-scene Map\n"
        "tap sawmill\n"
        "tap logs\n"
        "wait-scene Location\n"
        "wait 18\n"
        "tap loadingButton\n"
        "tap SelectAutomatic\n"
        "slide slider 8\n"
        "tap actionButton\n"
        "wait-scene Map\n"
        "# the Planks: loaded at the sawmill, sold at the market\n"
        "tap sawmill\n"
        "tap planks\n"
        "wait-scene Location\n"
        "wait 18\n"
        "tap loadingButton\n"
        "tap SelectAutomatic\n"
        "slide slider 4\n"
        "tap actionButton\n"
        "wait-scene Map\n"
        "tap market\n"
        "tap MapMarketPopup/Drive\n"
        "tap MapTeleportPopup/Drive\n"
        "wait-scene World\n"
        "# the longest trip: about 700 m, through the traffic the later start meets\n"
        "wait 120\n"
        "wait-scene Map\n"
        "tap market\n"
        "tap planks\n"
        "wait-scene Location\n"
        "wait 18\n"
        "tap loadingButton\n"
        "tap SelectAutomatic\n"
        "slide slider 4\n"
        "tap actionButton\n"
        "wait-scene Map\n";

TEST(TradeCycleTest, AFreshSaveBuildsTheSawmillAndSellsItsPlanksForMoreThanItSpent) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    const std::string script = dir.file("cycle.txt");
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(kTradeCycle, f);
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
