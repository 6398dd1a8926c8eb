/*
 * Drives the store panel through scripted taps, from a free-reward button through AdsManager to
 * the ads service installed for the test. Start installs that service, builds the application and
 * loads a scene that holds only the panel; Play then runs input lines frame by frame. The scripted
 * service shows which reward was asked for, while the house advert runs its countdown in stepped
 * time, so the tests can compare the player's balance before and after it.
 */
#include "content/scenes/StorePanel.h"
#include "platform/runtime/SceneManager.h"
#include "platform/script/InputScriptRunner.h"
#include "platform/services/AdsService.h"
#include "platform/services/AdvertAdsService.h"
#include "platform/services/ScriptedAdsService.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFind.h"
#include "save/PlayerData.h"
#include "services/AdsManager.h"
#include "services/StoreUI.h"
#include "support/EconomyTestFixture.h"

namespace {

class StoreUITest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        AdsManager::ResetForTests();
    }
    void TearDown() override {
        EconomyTest::TearDown();
        AdsManager::ResetForTests();
        AdsService::SetCurrent(nullptr);
    }
    // The service is installed before AdsManager is added, and the application object is marked to
    // outlive the scene load. `store` is set by the scene's builder, so it is null until this has
    // run.
    void Start(std::shared_ptr<AdsService> service) {
        AdsService::SetCurrent(std::move(service));
        FillCatalog({});
        GameObject* app = MakeApp();
        app->AddComponent<AdsManager>();
        GameObject::DontDestroyOnLoad(app);
        SceneManager::Register("Screen", [this](Scene&) { store = BuildStorePanel(); });
        SceneManager::LoadScene("Screen");
        Step();
    }
    // The 2000-frame cap turns a script that never ends into a failure with the runner's error. No
    // frame is stepped after the last line, so timings continue exactly from there.
    void Play(const std::string& lines) {
        InputScriptRunner runner = InputScriptRunner::FromText(lines, "test");
        for (int frame = 0; frame < 2000 && !runner.done(); ++frame) {
            runner.Step();
            if (!runner.done()) Step();
        }
        ASSERT_TRUE(runner.finished()) << runner.error();
    }
    StoreUI* store = nullptr;
};

TEST_F(StoreUITest, OpeningScrollsBackToTheStartAndTheButtonsAskForTheirVideos) {
    auto ads = std::make_shared<ScriptedAdsService>();
    Start(ads);
    EXPECT_FALSE(store->isOpen());
    // Scrolled away first, so the zero position seen after Open must come from Open.
    store->_contentView->SetAnchoredPosition(Vector2(-300.0f, 0.0f));
    store->Open();
    EXPECT_EQ(store->_contentView->anchoredPosition(), Vector2(0.0f));
    Play("tap FreeCoins");
    EXPECT_EQ(AdsManager::rewardType(), RewardType::Coins);
    Play("tap FreeSkips");
    EXPECT_EQ(AdsManager::rewardType(), RewardType::Skips);
    EXPECT_EQ(ads->showCount(), 2);
    Play("tap StoreUI/Close");
    EXPECT_FALSE(store->isOpen());
}

// The whole way with the game's own advert: tap, wait out the countdown, get the coins once.
TEST_F(StoreUITest, FreeCoinsWithTheHouseAdvertCreditsOnceTheCountdownRunsOut) {
    Start(std::make_shared<AdvertAdsService>());
    const int coins = PlayerData::general.Coins();
    store->Open();
    // At 4.5 seconds nothing is credited yet; 0.7 more makes 5.2 and the countdown is over. The
    // further 6 seconds would show a second credit.
    Play("tap FreeCoins\nwait 4.5");
    EXPECT_EQ(PlayerData::general.Coins(), coins);
    StepSeconds(0.7);
    EXPECT_EQ(PlayerData::general.Coins(), coins + 4000);
    StepSeconds(6.0);
    EXPECT_EQ(PlayerData::general.Coins(), coins + 4000);
    size_t rewards = 0;
    for (const auto& e : SentEvents()) rewards += e == "ad_reward_coins";
    EXPECT_EQ(rewards, 1u);
}

TEST_F(StoreUITest, ClosingTheHouseAdvertEarlyGrantsNothing) {
    Start(std::make_shared<AdvertAdsService>());
    const int skips = PlayerData::general.Skips();
    store->Open();
    // Closed after 1 second, then waited well past the countdown's length, so a late reward would
    // be noticed.
    Play("tap FreeSkips\nwait 1\ntap RewardedAdvert/Close\nwait 6");
    EXPECT_EQ(PlayerData::general.Skips(), skips);
    EXPECT_TRUE(store->isOpen());  // the requesting screen stays as it was
}

}  // namespace
