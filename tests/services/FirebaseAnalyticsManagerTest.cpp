/*
 * Covers the delayed sending of analytics events, where calls close together are added up and sent
 * as one event 3 seconds after the last call. The pending sum and the sending flag are static on
 * the manager, but a live manager object is needed for the wait, so most tests create one and step
 * a frame before sending. Time is game time, so a paused game holds the wait. Without a manager
 * the event goes out at once, and a shutdown sends what is still pending.
 */
#include "services/FirebaseAnalyticsManager.h"

#include "AnalyticsTestSupport.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "services/Analytics.h"

using Event = RecordingAnalyticsService::Event;

TEST_F(AnalyticsTest, ABurstOfCallsOneSecondApartIsOneEventWithTheSumThreeSecondsAfterTheLast) {
    MakeManager();
    Step();
    for (int i = 0; i < 10; ++i) {
        FirebaseAnalyticsManager::SendDelayedEvent("currency_coins_earn", "value", 20);
        // There is no wait after the tenth call, so the times below count from the last call. Ten
        // calls of 20 make 200.
        if (i < 9) StepSeconds(1.0);
    }
    EXPECT_EQ(FirebaseAnalyticsManager::PendingValue(), 200);
    StepSeconds(2.9);
    EXPECT_TRUE(service->events().empty());
    // This brings the wait to 2.9 + 0.2 = 3.1 seconds, just past the limit.
    StepSeconds(0.2);
    EXPECT_EQ(service->events(), (std::vector<Event>{{"currency_coins_earn", "value", "200", true}}));
    EXPECT_EQ(FirebaseAnalyticsManager::PendingValue(), 0);
    EXPECT_FALSE(FirebaseAnalyticsManager::IsSending());
    StepSeconds(10.0);
    EXPECT_EQ(service->events().size(), 1u);
}

TEST_F(AnalyticsTest, CallsFourSecondsApartAreTwoEvents) {
    MakeManager();
    Step();
    Analytics::LogWithDelay("currency_coins_spend", "value", 100);
    // Four seconds is longer than the 3-second wait, so the first event has already gone and 50
    // starts a new sum.
    StepSeconds(4.0);
    Analytics::LogWithDelay("currency_coins_spend", "value", 50);
    StepSeconds(4.0);
    EXPECT_EQ(service->events(), (std::vector<Event>{{"currency_coins_spend", "value", "100", true},
                                                     {"currency_coins_spend", "value", "50", true}}));
}

TEST_F(AnalyticsTest, DifferentNamesInOneBurstFoldUnderTheLastName) {
    MakeManager();
    Step();
    FirebaseAnalyticsManager::SendDelayedEvent("currency_coins_earn", "value", 600);
    StepSeconds(1.0);
    // The sum does not depend on the name: 600 + 100 goes out as 700 under the later name, and
    // nothing is sent under the first.
    FirebaseAnalyticsManager::SendDelayedEvent("currency_coins_spend", "value", 100);
    StepSeconds(3.5);
    EXPECT_EQ(service->events(), (std::vector<Event>{{"currency_coins_spend", "value", "700", true}}));
}

TEST_F(AnalyticsTest, APausedGameHoldsThePendingEventUntilPlayResumes) {
    MakeManager();
    Step();
    FirebaseAnalyticsManager::SendDelayedEvent("currency_skips_earn", "value", 5);
    StepSeconds(1.0);
    Time::SetTimeScale(0.0f);
    Step(60 * 60);  // a minute of frames with game time standing still
    EXPECT_TRUE(service->events().empty());
    Time::SetTimeScale(1.0f);
    // The second before the pause still counts: 1.0 + 2.1 = 3.1 seconds of game time.
    StepSeconds(2.1);
    EXPECT_EQ(service->events(), (std::vector<Event>{{"currency_skips_earn", "value", "5", true}}));
}

TEST_F(AnalyticsTest, ABurstSumSaturatesInsteadOfWrapping) {
    MakeManager();
    Step();
    FirebaseAnalyticsManager::SendDelayedEvent("currency_coins_earn", "value", 2'000'000'000);
    // The sum would be 4,000,000,000, above the largest 32-bit signed value, so it stays at
    // 2147483647.
    FirebaseAnalyticsManager::SendDelayedEvent("currency_coins_earn", "value", 2'000'000'000);
    StepSeconds(3.1);
    EXPECT_EQ(service->events(), (std::vector<Event>{{"currency_coins_earn", "value", "2147483647", true}}));
}

TEST_F(AnalyticsTest, WithoutTheManagerTheEventIsSentAtOnceWithAWarning) {
    FirebaseAnalyticsManager::SendDelayedEvent("currency_coins_earn", "value", 40);
    // No frame has run since the call, so the event was sent inside it.
    EXPECT_EQ(service->events(), (std::vector<Event>{{"currency_coins_earn", "value", "40", true}}));
    EXPECT_TRUE(Logged("No active FirebaseAnalyticsManager"));
    EXPECT_EQ(FirebaseAnalyticsManager::PendingValue(), 0);
}

// Quitting ends the manager's object; a burst still waiting for its 3 seconds is sent then, once,
// with its sum under the last call's name.
TEST_F(AnalyticsTest, ABurstStillPendingWhenTheApplicationQuitsIsSentThen) {
    MakeManager();
    Step();
    FirebaseAnalyticsManager::SendDelayedEvent("currency_coins_earn", "value", 300);
    StepSeconds(1.0);
    FirebaseAnalyticsManager::SendDelayedEvent("currency_coins_spend", "value", 950);
    StepSeconds(1.0);
    EXPECT_TRUE(service->events().empty());
    // Only one second has passed since the last call, so it is the shutdown that sends 300 + 950 =
    // 1250.
    Runtime::Get().Shutdown();
    EXPECT_EQ(service->events(), (std::vector<Event>{{"currency_coins_spend", "value", "1250", true}}));
    EXPECT_EQ(FirebaseAnalyticsManager::PendingValue(), 0);
    EXPECT_FALSE(FirebaseAnalyticsManager::IsSending());
    // A burst that was already sent is not sent again at the end.
    auto* again = MakeManager();
    Step();
    FirebaseAnalyticsManager::SendDelayedEvent("currency_skips_earn", "value", 5);
    StepSeconds(3.1);
    GameObject::Destroy(again->gameObject());
    Step();
    // The two events are the 1250 from the shutdown and the 5 sent by its own wait; destroying the
    // manager adds none.
    EXPECT_EQ(service->events().size(), 2u);
}
