/*
 * Walks the garage popup through taps on a loaded Map scene and reads the outcome from the
 * player's data and the queued scene. Continue moves the truck to the garage, clears the cargo and
 * asks for the Garage scene; Close does none of this.
 */
#include "map/MapSceneFixture.h"

namespace {

class MapGaragePopupTest : public MapSceneTest {};

TEST_F(MapGaragePopupTest, ContinueParksInTheGarageAndEmptiesEveryTrailersCargo) {
    LoadShippedCatalog();
    PlayerData::general.SetCurrentPosition("forest");
    for (int slot = 0; slot < CargoData::kTrailerSlots; ++slot)
        PlayerData::cargo.SetItems("{\"name\":\"Logs\",\"slot\":" + std::to_string(slot) + "};", slot);
    OpenMap();
    // Taps go through the UI hit test, so the garage has to be on screen before it can be tapped.
    DragIntoView("garage");
    Play("tap garage");
    ASSERT_TRUE(IsOpen("MapGaragePopup"));
    Play("tap Continue");
    EXPECT_EQ(PlayerData::general.CurrentPosition(), "garage");
    for (int slot = 0; slot < CargoData::kTrailerSlots; ++slot)
        EXPECT_EQ(PlayerData::cargo.GetItems(slot), "") << slot;
    EXPECT_EQ(ApplicationManager::nextSceneName, "Garage");
    EXPECT_TRUE(ApplicationManager::showAdWhileLoading);
}

TEST_F(MapGaragePopupTest, ClosingThePopupKeepsTheTruckWhereItIs) {
    LoadShippedCatalog();
    PlayerData::general.SetCurrentPosition("garage");
    PlayerData::cargo.SetItems("{\"name\":\"Logs\"};", 0);
    OpenMap();
    Play("tap garage\ntap MapGaragePopup/Close");
    EXPECT_FALSE(IsOpen("MapGaragePopup"));
    EXPECT_EQ(PlayerData::cargo.GetItems(0), "{\"name\":\"Logs\"};");
    EXPECT_EQ(ApplicationManager::nextSceneName, "");
}

}  // namespace
