// The map and the house advert in the real program: headless, and rendered on the offscreen driver.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/render/PngFile.h"
#include "support/SqliteFile.h"
#include "support/TestRuntime.h"

namespace {

// The stream is a temporary, so the script is flushed and closed by the end of that statement,
// before the program is started to read it.
std::string WriteScript(const TempDir& dir, const std::string& text) {
    const std::string path = dir.file("play.txt");
    std::ofstream(path) << text;
    return path;
}

// Compares the first three channels of a pixel, each within 3 steps, so an expected 34 accepts 31
// to 37. A fourth channel is not looked at.
bool Near(const uint8_t* px, int r, int g, int b) {
    return std::abs(px[0] - r) <= 3 && std::abs(px[1] - g) <= 3 && std::abs(px[2] - b) <= 3;
}

TEST(MapProgramTest, HeadlessTheHouseAdvertRunsOutOnGameTimeAndPaysTheCoins) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    // The save is filled before the program starts. Text values carry their own SQL quotes inside
    // the string, integers do not.
    ASSERT_TRUE(WriteStoredValue(store, "gm_general_position", "string", "'forest'"));
    ASSERT_TRUE(WriteStoredValue(store, "gm_general_coins", "int", "100"));
    // The last wait has to outlast the advert, because the coins are paid only when it was watched
    // to the end.
    const std::string script = WriteScript(dir, "wait-scene Map\ntap OpenStore\ntap FreeCoins\nwait 5.5\n");
    std::string out;
    ASSERT_EQ(RunProgram({"--headless", "--store", store, "--scene", "Map", "--script", script}, &out,
                         dir.path().string()),
              0)
        << out;
    // The save is read after the program has exited: the 100 coins it began with plus 4000 for the
    // advert.
    EXPECT_EQ(ReadStoredText(store, "gm_general_coins"), "4100");
    EXPECT_NE(out.find("the advert was watched to the end"), std::string::npos) << out;
}

TEST(MapProgramTest, WatchingTheTeleportAdvertToTheEndParksTheTruckAtTheMarket) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    ASSERT_TRUE(WriteStoredValue(store, "gm_general_position", "string", "'forest'"));
    // Without a completed tutorial, Drive would start the trip at once and the popup with PlayAds
    // would not open.
    ASSERT_TRUE(WriteStoredValue(store, "gm_tutorial_complete", "int", "1"));
    // The reward loads the map again, so after the advert the script waits for the Map scene a
    // second time before it ends.
    const std::string script = WriteScript(dir,
                                           "wait-scene Map\ntap market\ntap MapMarketPopup/Drive\ntap "
                                           "PlayAds\nwait 5.5\nwait-scene Map\nwait 0.2\n");
    std::string out;
    ASSERT_EQ(RunProgram({"--headless", "--store", store, "--scene", "Map", "--script", script}, &out,
                         dir.path().string()),
              0)
        << out;
    EXPECT_EQ(ReadStoredText(store, "gm_general_position"), "market");
    // No value at all is expected, not an empty one: the destination was neither seeded above nor
    // written by the program.
    EXPECT_EQ(ReadStoredText(store, "gm_general_destination"), std::nullopt);  // no trip was made
    EXPECT_NE(out.find("Event \"ad_reward_teleport\" logged to Firebase"), std::string::npos) << out;
}

TEST(MapProgramTest, TheSourcePopupAndTheAdvertAreDrawnWhereTheModelPutsThem) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    ASSERT_TRUE(WriteStoredValue(store, "gm_general_position", "string", "'forest'"));
    const std::string popupShot = dir.file("popup.png");
    const std::string advertShot = dir.file("advert.png");
    // One run takes both pictures. The popup is closed before the store is opened, and the advert
    // is captured half a second after it starts, while it still covers the screen.
    const std::string script =
        WriteScript(dir, "wait-scene Map\ntap forest\nwait 0.2\nshot " + popupShot +
                             "\ntap MapSourcePopup/Close\ntap OpenStore\ntap FreeCoins\n"
                             "wait 0.5\nshot " +
                             advertShot + "\n");
    std::string out;
    // There is no --headless here, because the shots need real rendering. The fixed 640 by 360
    // size is what the pixel positions below refer to.
    ASSERT_EQ(RunProgram({"--store", store, "--scene", "Map", "--script", script, "--width", "640",
                          "--height", "360"},
                         &out, dir.path().string()),
              0)
        << out;
    PngFile::Image popup, advert;
    // The program's output is attached to the failure, since a missing picture usually means that
    // the script stopped early.
    ASSERT_TRUE(PngFile::Read(popupShot, &popup)) << out;
    ASSERT_TRUE(PngFile::Read(advertShot, &advert)) << out;
    ASSERT_EQ(popup.width, 640);
    // The popup's panel fills the middle (its colour left of the item), the dimmed map the edges.
    EXPECT_TRUE(Near(popup.At(160, 110), 34, 40, 52));
    // A point at the left edge, halfway down, must differ from the panel colour; otherwise a panel
    // stretched over the whole picture would pass too.
    EXPECT_FALSE(Near(popup.At(5, 180), 34, 40, 52));
    // The advert covers everything, corners included.
    for (auto [x, y] : {std::pair{2, 2}, {637, 357}, {2, 357}, {320, 180}})
        EXPECT_TRUE(Near(advert.At(x, y), 18, 22, 34)) << x << "," << y;
}

}  // namespace
