/*
 * Checks how FirebaseManager asks the analytics service about its dependencies and acts on the
 * answer, which comes on a worker thread. An available service gets analytics and crash reporting
 * switched on; any other status tested is logged and both stay off. The tests wait for the check
 * to finish before they read flags or log lines.
 */
#include "services/FirebaseManager.h"

#include <thread>

#include "AnalyticsTestSupport.h"

TEST_F(AnalyticsTest, AnAvailableServiceGetsBothCollectionsSwitchedOnFromTheWorker) {
    auto* manager = GameObject::Create("App")->AddComponent<FirebaseManager>();
    // The captured log lines are read only after the worker is done with them.
    service->WaitForDependencyCheck();
    EXPECT_TRUE(Logged("[FirebaseManager/Awake]: Initializing FirebaseManager..."));

    EXPECT_TRUE(service->analyticsEnabled());
    EXPECT_TRUE(service->crashlyticsEnabled());
    ASSERT_TRUE(service->answerThread().has_value());
    EXPECT_NE(*service->answerThread(), std::this_thread::get_id());
    // The lines come in this order, after the start-up line.
    const auto& lines = logLines();
    std::vector<std::string> expected = {
        "Initializing FirebaseManager...", "Firebase Analytics has been enabled",
        "Firebase Crashlytics has been enabled", "FirebaseManager is initialized!"};
    size_t next = 0;
    for (const auto& line : lines)
        if (next < expected.size() && line.find(expected[next]) != std::string::npos) ++next;
    EXPECT_EQ(next, expected.size());
    EXPECT_EQ(manager->DependencyResult(), DependencyStatus::Available);
}

TEST_F(AnalyticsTest, AnUnavailableServiceLogsTheStatusAsAnErrorAndStaysOff) {
    auto refusing = std::make_shared<RecordingAnalyticsService>(DependencyStatus::UnavailablePermission);
    AnalyticsService::SetCurrent(refusing);
    auto* manager = GameObject::Create("App")->AddComponent<FirebaseManager>();
    // This recorder replaced the fixture's, and TearDown waits only for the fixture's, so the test
    // has to wait for this one itself.
    refusing->WaitForDependencyCheck();

    EXPECT_TRUE(Logged("Could not resolve all Firebase dependencies: UnavailablePermission"));
    EXPECT_FALSE(Logged("FirebaseManager is initialized!"));
    EXPECT_FALSE(refusing->analyticsEnabled());
    EXPECT_FALSE(refusing->crashlyticsEnabled());
    EXPECT_EQ(manager->DependencyResult(), DependencyStatus::UnavailablePermission);
}

TEST_F(AnalyticsTest, TheAnswerMayArriveAfterTheComponentIsGone) {
    auto late = std::make_shared<RecordingAnalyticsService>(DependencyStatus::Available, /*holdAnswer=*/true);
    AnalyticsService::SetCurrent(late);
    auto* object = GameObject::Create("App");
    auto* manager = object->AddComponent<FirebaseManager>();
    // An empty result means "not answered yet", which differs from every status.
    EXPECT_EQ(manager->DependencyResult(), std::nullopt);
    GameObject::Destroy(object);
    Step();
    // The component is already destroyed here, so the handling of the answer must not depend on it
    // being alive.
    late->ReleaseAnswer();
    late->WaitForDependencyCheck();
    EXPECT_TRUE(late->analyticsEnabled());
    EXPECT_TRUE(Logged("FirebaseManager is initialized!"));
}
