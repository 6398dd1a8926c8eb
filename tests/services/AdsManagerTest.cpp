/*
 * Checks how a request for a rewarded video becomes a reward. ShowRewarded sets the wanted type,
 * and the test plays the service's part by answering with Complete, Skip or AnswerFromWorker. A
 * completed video adds coins or skips or raises an event of AdsEvents, and is then reported under
 * the type's name. An answer from another thread waits in a queue for the next frame. The last
 * test covers the consent handed to the service at start.
 */
#include <thread>

#include "core/events/AdsEvents.h"
#include "platform/services/AdsService.h"
#include "platform/services/ScriptedAdsService.h"
#include "save/PlayerData.h"
#include "services/AdsManager.h"
#include "services/FirebaseAnalyticsManager.h"
#include "support/EconomyTestFixture.h"

namespace {

// Records each reward event and the thread it arrived on. The handlers get no argument that tells
// the events apart, so there is one per event, and each passes its own name to Note.
struct RewardWatcher {
    std::vector<std::string> seen;
    std::vector<std::thread::id> threads;
    void Note(const char* what) {
        seen.emplace_back(what);
        threads.push_back(std::this_thread::get_id());
    }
    void FreeLoading() { Note("FreeLoading"); }
    void UnloadX2() { Note("UnloadX2"); }
    void LoadX2() { Note("LoadX2"); }
    void SellX2() { Note("SellX2"); }
    void SellExcess() { Note("SellExcess"); }
    void Teleport() { Note("Teleport"); }
};

class AdsManagerTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        AdsManager::ResetForTests();
    }
    void TearDown() override {
        // The watcher is a member of the fixture, so handlers left subscribed would point to a
        // destroyed object. The check allows a TearDown with no Start before it, as in the first
        // round of the consent test.
        if (AdsEvents::current) {
            auto& a = *AdsEvents::current;
            a.OnFreeLoading.Unsubscribe(&watcher, &RewardWatcher::FreeLoading);
            a.OnUnloadX2.Unsubscribe(&watcher, &RewardWatcher::UnloadX2);
            a.OnLoadX2.Unsubscribe(&watcher, &RewardWatcher::LoadX2);
            a.OnSellX2.Unsubscribe(&watcher, &RewardWatcher::SellX2);
            a.OnSellExcess.Unsubscribe(&watcher, &RewardWatcher::SellExcess);
            a.OnTeleport.Unsubscribe(&watcher, &RewardWatcher::Teleport);
        }
        EconomyTest::TearDown();
        AdsManager::ResetForTests();
        AdsService::SetCurrent(nullptr);
    }
    // The persistent object with the ads manager, over `service`.
    void Start(std::shared_ptr<ScriptedAdsService> service) {
        ads = std::move(service);
        // The service is set before the manager is added, so that the manager finds this one when
        // it starts.
        AdsService::SetCurrent(ads);
        FillCatalog({});
        MakeApp()->AddComponent<AdsManager>();
        Step();
        // Subscribing waits until the Step above has run, because the event object is used here
        // without a null check.
        auto& a = *AdsEvents::current;
        a.OnFreeLoading.Subscribe(&watcher, &RewardWatcher::FreeLoading);
        a.OnUnloadX2.Subscribe(&watcher, &RewardWatcher::UnloadX2);
        a.OnLoadX2.Subscribe(&watcher, &RewardWatcher::LoadX2);
        a.OnSellX2.Subscribe(&watcher, &RewardWatcher::SellX2);
        a.OnSellExcess.Subscribe(&watcher, &RewardWatcher::SellExcess);
        a.OnTeleport.Subscribe(&watcher, &RewardWatcher::Teleport);
    }
    // Filters by prefix, so currency reports do not disturb a comparison of rewards.
    std::vector<std::string> RewardEvents() const {
        std::vector<std::string> out;
        for (const auto& e : SentEvents())
            if (e.rfind("ad_reward", 0) == 0) out.push_back(e);
        return out;
    }
    std::shared_ptr<ScriptedAdsService> ads;
    RewardWatcher watcher;
};

TEST_F(AdsManagerTest, ACoinsVideoCredits4000AndReportsTheEarningBeforeTheReward) {
    Start(std::make_shared<ScriptedAdsService>());
    PlayerData::general.SetCoins(100);
    AdsManager::ShowRewarded(RewardType::Coins);
    EXPECT_EQ(PlayerData::general.Coins(), 100);  // nothing until the video is watched
    ASSERT_TRUE(ads->Complete());
    EXPECT_EQ(PlayerData::general.Coins(), 4100);
    // The earning was reported first (it waits in the delayed sender) and the reward after it.
    EXPECT_EQ(FirebaseAnalyticsManager::PendingValue(), 4000);
    EXPECT_EQ(SentEvents(), std::vector<std::string>{"ad_reward_coins"});
    StepSeconds(FirebaseAnalyticsManager::kDelaySeconds + 0.1);
    // The reward event is sent at once while the currency report waits out its delay, so they
    // arrive in the opposite order to that in which they were made.
    EXPECT_EQ(SentEvents(), (std::vector<std::string>{"ad_reward_coins", "currency_coins_earn value=4000"}));
    const auto& lines = logLines();
    auto earn = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Event \"currency_coins_earn\" with parameter \"value\" and value \"4000\"") !=
               std::string::npos;
    });
    EXPECT_NE(earn, lines.end());
}

TEST_F(AdsManagerTest, ASkipsVideoCreditsFiveSkips) {
    Start(std::make_shared<ScriptedAdsService>());
    AdsManager::ShowRewarded(RewardType::Skips);
    ASSERT_TRUE(ads->Complete());
    EXPECT_EQ(PlayerData::general.Skips(), 5);
    EXPECT_EQ(RewardEvents(), std::vector<std::string>{"ad_reward_skips"});
}

TEST_F(AdsManagerTest, AVideoClosedEarlyGrantsAndReportsNothing) {
    Start(std::make_shared<ScriptedAdsService>());
    PlayerData::general.SetCoins(100);
    // Two types that change a balance and two that raise an event, so both ways of granting are
    // covered.
    for (RewardType type :
         {RewardType::Coins, RewardType::Skips, RewardType::Teleport, RewardType::FreeLoading}) {
        AdsManager::ShowRewarded(type);
        ASSERT_TRUE(ads->Skip());
    }
    // Waits out the delay, so that a currency report queued by mistake would be seen.
    StepSeconds(FirebaseAnalyticsManager::kDelaySeconds + 0.1);
    EXPECT_EQ(PlayerData::general.Coins(), 100);
    EXPECT_EQ(PlayerData::general.Skips(), 0);
    EXPECT_TRUE(watcher.seen.empty());
    EXPECT_TRUE(SentEvents().empty());
}

TEST_F(AdsManagerTest, EveryOtherRewardRaisesItsEventAndThenReportsIt) {
    Start(std::make_shared<ScriptedAdsService>());
    // None and an unknown value raise no event but are still reported, both as ad_reward_none.
    const std::vector<std::pair<RewardType, std::string>> cases{
        {RewardType::FreeLoading, "FreeLoading"},
        {RewardType::UnloadX2, "UnloadX2"},
        {RewardType::LoadX2, "LoadX2"},
        {RewardType::SellX2, "SellX2"},
        {RewardType::SellExcess, "SellExcess"},
        {RewardType::Teleport, "Teleport"},
        {RewardType::None, ""},
        {static_cast<RewardType>(42), ""},
    };
    std::vector<std::string> expectedEvents, expectedReports;
    for (const auto& [type, event] : cases) {
        AdsManager::ShowRewarded(type);
        ASSERT_TRUE(ads->Complete());
        if (!event.empty()) expectedEvents.push_back(event);
        std::string report = event.empty() ? "none" : event;
        // Only the first letter changes: "FreeLoading" is reported as "ad_reward_freeLoading". The
        // cast to unsigned char keeps the argument of std::tolower in its defined range.
        report[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(report[0])));
        expectedReports.push_back("ad_reward_" + report);
    }
    EXPECT_EQ(watcher.seen, expectedEvents);
    EXPECT_EQ(RewardEvents(), expectedReports);
}

TEST_F(AdsManagerTest, ASecondRequestBeforeTheFirstAnswerDecidesTheReward) {
    Start(std::make_shared<ScriptedAdsService>());
    const int coins = PlayerData::general.Coins();
    AdsManager::ShowRewarded(RewardType::Coins);
    // There is one slot for the wanted type. Skips replaces Coins before an answer arrives, so
    // both answers grant skips, 5 + 5 = 10, and the coins stay as they were.
    AdsManager::ShowRewarded(RewardType::Skips);
    ASSERT_TRUE(ads->Complete());
    EXPECT_EQ(PlayerData::general.Skips(), 5);
    EXPECT_EQ(PlayerData::general.Coins(), coins);
    ASSERT_TRUE(ads->Complete());  // the second answer grants the same slot again
    EXPECT_EQ(PlayerData::general.Skips(), 10);
}

TEST_F(AdsManagerTest, AnAnswerFromAnotherThreadIsGrantedOnTheMainThreadNextFrame) {
    Start(std::make_shared<ScriptedAdsService>());
    AdsManager::ShowRewarded(RewardType::Teleport);
    ASSERT_TRUE(ads->AnswerFromWorker(true));
    EXPECT_TRUE(watcher.seen.empty());
    // The worker's answer has only been queued at this point; the Step below grants it on the
    // test's own thread, and a further Step must not grant it again.
    EXPECT_EQ(AdsManager::QueuedAnswers(), 1u);
    Step();
    EXPECT_EQ(watcher.seen, std::vector<std::string>{"Teleport"});
    EXPECT_EQ(watcher.threads.front(), std::this_thread::get_id());
    EXPECT_EQ(AdsManager::QueuedAnswers(), 0u);
    Step();
    EXPECT_EQ(watcher.seen.size(), 1u);
}

TEST_F(AdsManagerTest, EachAnswerIsGrantedOnce) {
    Start(std::make_shared<ScriptedAdsService>());
    AdsManager::ShowRewarded(RewardType::Skips);
    ASSERT_TRUE(ads->Complete());
    // No request is left to answer, so this returns false, and the three frames after it add no
    // second reward.
    EXPECT_FALSE(ads->Complete());
    Step(3);
    EXPECT_EQ(PlayerData::general.Skips(), 5);
    EXPECT_EQ(RewardEvents(), std::vector<std::string>{"ad_reward_skips"});
}

// The consent the service gets: the stored choice (default yes), unless it already has one.
TEST_F(AdsManagerTest, ConsentComesFromTheStoredPolicyUnlessTheServiceHasADecision) {
    struct Case {
        std::optional<int> stored;
        bool alreadyRecorded;
        bool expected;
        int setCalls;
    };
    // Without a stored choice the answer is yes, and a stored 0 means no. In the last row the
    // stored 0 has no effect: the service already holds a decision, so consent is not set at all.
    const std::vector<Case> cases{
        {std::nullopt, false, true, 1}, {0, false, false, 1}, {1, false, true, 1}, {0, true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << (c.stored ? std::to_string(*c.stored) : "none")
                                        << (c.alreadyRecorded ? ", recorded" : ""));
        // Each case needs a new store and manager within one test, so the fixture is taken down
        // and set up again by hand.
        TearDown();
        SetUp();
        if (c.stored) store().SetInt("gm_policy_ads", *c.stored);
        Start(std::make_shared<ScriptedAdsService>(std::nullopt, c.alreadyRecorded, true));
        EXPECT_EQ(ads->consent(), c.expected);
        EXPECT_EQ(ads->setConsentCalls(), c.setCalls);
        EXPECT_TRUE(ads->initialized());
        // Fails only when the key exists although this case stored none.
        EXPECT_FALSE(store().HasKey("gm_policy_ads") && !c.stored);  // read, never written
    }
}

}  // namespace
