/*
 * Runs the analytics service against a temporary folder and judges it by the file it leaves
 * behind: one JSON object a line, parsed back by ReadLines. The dependency check answers through a
 * callback on a thread other than the caller's, so Check turns it into a blocking call. The tests
 * cover events logged before and after collection is switched on, a second instance on the same
 * folder, collection switched off, and a folder that cannot be created.
 */
#include "platform/services/LocalAnalyticsService.h"

#include <fstream>
#include <future>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TestRuntime.h"

namespace {

// A missing file gives an empty list, as the stream never yields a line; a line that is not valid
// JSON throws and fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Blocks until the callback has fulfilled the promise, which it captures by reference; a callback
// that never comes would hang the test here.
DependencyStatus Check(LocalAnalyticsService& service, std::thread::id* answeredOn = nullptr) {
    std::promise<std::pair<DependencyStatus, std::thread::id>> answer;
    auto future = answer.get_future();
    service.CheckAndFixDependenciesAsync([&answer](DependencyStatus s) {
        answer.set_value({s, std::this_thread::get_id()});
    });
    auto [status, thread] = future.get();
    if (answeredOn) *answeredOn = thread;
    return status;
}

}  // namespace

TEST(LocalAnalyticsServiceTest, AppendsEveryEventAsAJsonLineOnceCollectionIsOn) {
    TempDir dir;
    const auto folder = dir.path() / "save";
    {
        // The inner scope destroys this service before the file is read and before a second one
        // opens the same folder.
        LocalAnalyticsService service(folder);
        // Logged before the check: kept and written when collection is switched on.
        service.LogEvent("unlock_vehicle_mimas");
        std::thread::id answeredOn;
        EXPECT_EQ(Check(service, &answeredOn), DependencyStatus::Available);
        EXPECT_NE(answeredOn, std::this_thread::get_id());
        service.SetAnalyticsCollectionEnabled(true);
        service.SetCrashlyticsCollectionEnabled(true);
        EXPECT_TRUE(service.crashlyticsEnabled());
        service.LogEvent("unlock_vehicle_mimas_trailer", "trailer", "trailer_timber_hitch_single");
        service.LogEvent("currency_coins_earn", "value", 600);
    }
    const auto lines = ReadLines(folder / LocalAnalyticsService::kFileName);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "unlock_vehicle_mimas");
    EXPECT_FALSE(lines[0].contains("parameter"));
    EXPECT_EQ(lines[1]["parameter"], "trailer");
    EXPECT_EQ(lines[1]["value"], "trailer_timber_hitch_single");
    EXPECT_EQ(lines[2]["value"], 600);
    for (const auto& line : lines) {
        const std::string time = line["time"];
        EXPECT_EQ(time.size(), 24u) << time;  // 2026-12-23T09:12:03.250Z
        EXPECT_EQ(time.back(), 'Z');
    }

    // A second run appends.
    LocalAnalyticsService again(folder);
    again.SetAnalyticsCollectionEnabled(true);
    again.LogEvent("ad_reward_coins");
    EXPECT_EQ(ReadLines(folder / LocalAnalyticsService::kFileName).size(), 4u);
}

TEST(LocalAnalyticsServiceTest, CollectionSwitchedOffDropsPendingAndLaterEvents) {
    TempDir dir;
    LocalAnalyticsService service(dir.path());
    service.LogEvent("a");
    service.SetAnalyticsCollectionEnabled(false);
    service.LogEvent("b");
    // Either no file or an empty one passes; the existence check comes first.
    EXPECT_FALSE(std::filesystem::exists(service.path()) && !ReadLines(service.path()).empty());
}

TEST(LocalAnalyticsServiceTest, AFolderThatCannotBeMadeIsReportedAsUnavailable) {
    TempDir dir;
    // The temporary stream closes at the end of this statement, so a plain file already blocks the
    // path when the service is built.
    std::ofstream(dir.file("occupied")) << "a file where the folder should be";
    LocalAnalyticsService service(dir.path() / "occupied" / "save");
    EXPECT_EQ(Check(service), DependencyStatus::UnavailablePermission);
}
