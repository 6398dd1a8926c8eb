/*
 * Checks that the three forms of Analytics::Log (name only, text parameter, whole-number
 * parameter) both hand an event to the installed service and write a matching log line, and that
 * the log line does not depend on a service being there.
 */
#include "services/Analytics.h"

#include "AnalyticsTestSupport.h"

using Event = RecordingAnalyticsService::Event;

TEST_F(AnalyticsTest, EachOverloadLogsToTheServiceAndWritesItsLine) {
    Analytics::Log("ad_reward_coins");
    Analytics::Log("unlock_vehicle_mimas_trailer", "trailer", "trailer_dump_hitch_single");
    Analytics::Log("currency_skips_earn", "value", 5);

    // The last field is true only for the integer overload, whose number is recorded as the text
    // "5".
    EXPECT_EQ(
        service->events(),
        (std::vector<Event>{{"ad_reward_coins", "", "", false},
                            {"unlock_vehicle_mimas_trailer", "trailer", "trailer_dump_hitch_single", false},
                            {"currency_skips_earn", "value", "5", true}}));
    EXPECT_TRUE(Logged("[Analytics/Log]: Event \"ad_reward_coins\" logged to Firebase"));
    EXPECT_TRUE(
        Logged("[Analytics/Log]: Event \"unlock_vehicle_mimas_trailer\" with parameter \"trailer\" and value "
               "\"trailer_dump_hitch_single\" logged to Firebase"));
    EXPECT_TRUE(
        Logged("[Analytics/Log]: Event \"currency_skips_earn\" with parameter \"value\" and value \"5\" "
               "logged to Firebase"));
}

TEST_F(AnalyticsTest, WithoutAnInstalledServiceEventsStillReachTheLog) {
    AnalyticsService::SetCurrent(nullptr);
    Analytics::Log("unlock_factory_sawmill");
    EXPECT_TRUE(Logged("Event \"unlock_factory_sawmill\" logged to Firebase"));
    // The fixture's own pointer keeps the uninstalled recorder alive, so it can still be asked.
    EXPECT_TRUE(service->events().empty());
}
