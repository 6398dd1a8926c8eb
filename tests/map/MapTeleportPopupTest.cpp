/*
 * Follows a request to drive from the sawmill's popup. Before the tutorial is complete the trip
 * starts at once; afterwards a teleport popup offers either the trip or a video that moves the
 * truck there directly. The scripted ads service holds the video until a test completes or skips
 * it, so each ending can be checked against the position, the destination and the queued scene.
 */
#include "map/MapSceneFixture.h"
#include "map/MapTeleportPopup.h"

namespace {

class MapTeleportPopupTest : public MapSceneTest {
protected:
    void SetUp() override {
        MapSceneTest::SetUp();
        LoadShippedCatalog();
        PlayerData::general.SetCurrentPosition("forest");
        // Differs from both the position and the sawmill, so a destination that was left alone can
        // be told from one that was stored.
        PlayerData::general.SetCurrentDestination("coal_mine");
        PlayerData::cargo.SetItems("{\"name\":\"Logs\"};", 0);
    }
    // Opens the sawmill's popup and asks to drive there.
    void AskToDriveToTheSawmill() {
        OpenMap();
        // The sawmill has to be dragged into view before the tap can hit it.
        DragIntoView("sawmill");
        Play("tap sawmill\ntap MapBuildingPopup/Drive");
    }
};

TEST_F(MapTeleportPopupTest, BeforeTheTutorialIsCompleteDriveStartsTheTripAtOnce) {
    AskToDriveToTheSawmill();
    EXPECT_FALSE(IsOpen("MapTeleportPopup"));
    EXPECT_EQ(PlayerData::general.CurrentDestination(), "sawmill");
    EXPECT_EQ(ApplicationManager::nextSceneName, "World");
    EXPECT_TRUE(ApplicationManager::showAdWhileLoading);
}

TEST_F(MapTeleportPopupTest, AfterTheTutorialDriveOpensThePopupWhoseDriveStartsTheTrip) {
    // Has to be stored before Drive is tapped, as it decides between the popup and an immediate
    // trip.
    store().SetInt("gm_tutorial_complete", 1);
    AskToDriveToTheSawmill();
    ASSERT_TRUE(IsOpen("MapTeleportPopup"));
    EXPECT_FALSE(IsOpen("MapBuildingPopup"));  // replaced, not left open underneath
    EXPECT_EQ(SceneManager::FindObjectOfType<MapTeleportPopup>()->destination(), "sawmill");
    // Opening the popup only remembers the sawmill; the stored destination and the next scene
    // change when its own Drive is tapped.
    EXPECT_EQ(PlayerData::general.CurrentDestination(), "coal_mine");
    EXPECT_EQ(ApplicationManager::nextSceneName, "");
    Play("tap MapTeleportPopup/Drive");
    EXPECT_EQ(PlayerData::general.CurrentDestination(), "sawmill");
    EXPECT_EQ(ApplicationManager::nextSceneName, "World");
}

TEST_F(MapTeleportPopupTest, AWatchedVideoParksTheTruckAtTheDestinationWithoutATrip) {
    store().SetInt("gm_tutorial_complete", 1);
    AskToDriveToTheSawmill();
    Play("tap PlayAds");
    ASSERT_EQ(ads->pendingCount(), 1);
    EXPECT_EQ(AdsManager::rewardType(), RewardType::Teleport);
    // The reward is handled inside this call: the checks below run without stepping a frame.
    ASSERT_TRUE(ads->Complete());
    EXPECT_EQ(PlayerData::general.CurrentPosition(), "sawmill");
    EXPECT_EQ(PlayerData::general.CurrentDestination(), "coal_mine");  // no trip was made
    EXPECT_EQ(PlayerData::cargo.GetItems(0), "{\"name\":\"Logs\"};");
    EXPECT_EQ(ApplicationManager::nextSceneName, "Map");
    EXPECT_FALSE(ApplicationManager::showAdWhileLoading);
    EXPECT_EQ(analytics->events().back().name, "ad_reward_teleport");
}

TEST_F(MapTeleportPopupTest, AVideoClosedEarlyChangesNothingAndThePopupStaysOpen) {
    store().SetInt("gm_tutorial_complete", 1);
    AskToDriveToTheSawmill();
    Play("tap PlayAds");
    ASSERT_TRUE(ads->Skip());
    // Gives the popup a frame in which a delayed reaction to the skipped video would show.
    Step();
    EXPECT_EQ(PlayerData::general.CurrentPosition(), "forest");
    EXPECT_EQ(ApplicationManager::nextSceneName, "");
    EXPECT_TRUE(IsOpen("MapTeleportPopup"));
    // rfind with position 0 returns 0 only when the name starts with "ad_reward", so no reward
    // event of any kind may have been logged.
    for (const auto& e : analytics->events()) EXPECT_NE(e.name.rfind("ad_reward", 0), 0u) << e.name;
}

TEST_F(MapTeleportPopupTest, AClosedTeleportPopupIgnoresALateTeleportReward) {
    store().SetInt("gm_tutorial_complete", 1);
    AskToDriveToTheSawmill();
    // The popup is closed while the video is still pending, so the reward arrives with no open
    // popup to act on it and the truck stays at the forest.
    Play("tap PlayAds\ntap MapTeleportPopup/Close");
    ASSERT_TRUE(ads->Complete());
    EXPECT_EQ(PlayerData::general.CurrentPosition(), "forest");
    EXPECT_EQ(ApplicationManager::nextSceneName, "");
}

}  // namespace
