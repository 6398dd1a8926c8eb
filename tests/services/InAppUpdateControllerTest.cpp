/*
 * Checks that the update controller first probes the internet connection, then asks the store for
 * update information, and starts an update only when one is available. Offline or on the
 * development host, no store client is even made. The probe goes over a real local connection
 * while the game runs on simulated frames, so StartAndProbe steps frames until the probe's log
 * line appears. The scripted store records requests and started updates, and the controller's log
 * lines show which branch it took.
 */
#include "services/InAppUpdateController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/ApplicationManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/DevelopmentHost.h"
#include "platform/services/ScriptedUpdateService.h"
#include "support/LoopbackServer.h"
#include "support/TestRuntime.h"

namespace {

// The zero length and the closing connection let the client finish without waiting for a body.
const std::string kOk = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

class InAppUpdateControllerTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The probe address is static and outlives the test, so it is put back in TearDown.
        savedUrl = ApplicationManager::probeUrl;
    }
    void TearDown() override {
        ApplicationManager::probeUrl = savedUrl;
        RuntimeTest::TearDown();
    }
    std::shared_ptr<ScriptedUpdateService> Store(bool infoSucceeds, UpdateAvailability availability,
                                                 std::optional<AppUpdateStatus> updateAnswer = AppUpdateStatus::Failed) {
        auto store = std::make_shared<ScriptedUpdateService>(infoSucceeds, availability, updateAnswer);
        // The factory shares ownership of the store, so it stays alive while installed, and
        // counting its calls shows whether a client was ever asked for.
        UpdateService::SetFactory([this, store] {
            ++clients;
            return store;
        });
        return store;
    }
    // Starts the controller and runs frames until the internet check has answered and a few
    // frames more.
    void StartAndProbe() {
        auto answers = [this] {
            return CountLogged("Internet connection is not availabe!") + CountLogged("Internet connection is available!");
        };
        // The log keeps growing through a test that calls this several times, so only a rise above
        // the earlier count means that this probe has answered.
        const size_t before = answers();
        GameObject::Create("Application")->AddComponent<InAppUpdateController>();
        // The sleep gives the connection real time to answer, as simulated frames alone could run
        // out first. The limit of 5000 rounds keeps a missing answer from hanging the test.
        for (int i = 0; i < 5000 && answers() == before; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Step(5);
    }
    // The controller's own lines, not the probe's.
    size_t ControllerLines() const {
        size_t n = 0;
        for (const auto& line : logLines()) n += line.find("[InAppUpdateController/") != std::string::npos;
        return n;
    }

    std::string savedUrl;
    int clients = 0;
};

// Offline: the warning alone, and the store is never asked.
TEST_F(InAppUpdateControllerTest, OfflineItWarnsOnceAndAsksTheStoreNothing) {
    // The store has an update to offer, so the absence of requests comes from the failed probe
    // alone.
    auto store = Store(true, UpdateAvailability::UpdateAvailable);
    // Nothing listens on a closed port, so the probe fails without needing an outside network.
    ApplicationManager::probeUrl = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    StartAndProbe();
    EXPECT_TRUE(Logged("[InAppUpdateController/CheckForUpdate]: Internet connection in unavailable"));
    EXPECT_EQ(ControllerLines(), 1u);
    EXPECT_EQ(clients, 0);
    EXPECT_EQ(store->infoRequests(), 0);
    EXPECT_EQ(InAppUpdateController::appUpdateManager(), nullptr);
}

// Online: what the store answers decides the line, and only an available update is started,
// immediately and without deleting asset packs.
TEST_F(InAppUpdateControllerTest, OnlineTheStoresAnswerDecidesWhatHappens) {
    struct Case {
        const char* name;
        bool infoSucceeds;
        UpdateAvailability availability;
        // An empty value means that the update takes over and no answer comes back, so no failure
        // line is expected.
        std::optional<AppUpdateStatus> updateAnswer;
        std::vector<std::string> lines;  // after "Internet connection is available"
        size_t started;
    };
    // Failed and canceled updates log the same line. An update in progress, an unknown state and a
    // failed request add no line of their own and start nothing.
    const Case cases[] = {
        {"none", true, UpdateAvailability::UpdateNotAvailable, AppUpdateStatus::Failed, {"No new updates found"}, 0},
        {"available, control comes back",
         true,
         UpdateAvailability::UpdateAvailable,
         AppUpdateStatus::Failed,
         {"New update is available!", "In-app update is failed!"},
         1},
        {"available, canceled",
         true,
         UpdateAvailability::UpdateAvailable,
         AppUpdateStatus::Canceled,
         {"New update is available!", "In-app update is failed!"},
         1},
        {"available, replaces the game", true, UpdateAvailability::UpdateAvailable, std::nullopt,
         {"New update is available!"}, 1},
        {"in progress", true, UpdateAvailability::DeveloperTriggeredUpdateInProgress, AppUpdateStatus::Failed, {}, 0},
        {"unknown", true, UpdateAvailability::Unknown, AppUpdateStatus::Failed, {}, 0},
        {"request failed", false, UpdateAvailability::UpdateAvailable, AppUpdateStatus::Failed, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = ControllerLines();
        // Log lines from earlier cases are still there, so this position marks where the current
        // case begins.
        const auto linesBefore = logLines().size();
        auto store = Store(c.infoSucceeds, c.availability, c.updateAnswer);
        LoopbackServer server(kOk);
        ApplicationManager::probeUrl = server.url();
        // The counter is shared by all cases, and each expects exactly one client.
        clients = 0;
        StartAndProbe();
        EXPECT_TRUE(server.gotRequest());
        std::vector<std::string> lines;
        const auto all = logLines();
        for (size_t i = linesBefore; i < all.size(); ++i) {
            const auto at = all[i].find("[InAppUpdateController/");
            if (at == std::string::npos) continue;
            // Only the text after the "]: " is kept, so "[InAppUpdateController/CheckForUpdate]:
            // Internet connection is available" becomes "Internet connection is available".
            lines.push_back(all[i].substr(all[i].find("]: ") + 3));
        }
        std::vector<std::string> expected = {"Internet connection is available"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(ControllerLines() - before, expected.size());
        EXPECT_EQ(clients, 1);
        EXPECT_EQ(store->infoRequests(), 1);
        // This must stop the test on a mismatch, because the checks below read the first started
        // update.
        ASSERT_EQ(store->started().size(), c.started);
        if (c.started) {
            EXPECT_TRUE(store->started()[0].options.immediate);
            EXPECT_FALSE(store->started()[0].options.allowAssetPackDeletion);
            EXPECT_EQ(store->started()[0].info.availability, UpdateAvailability::UpdateAvailable);
        }
        // The object is removed before the next case creates its own "Application", so the old
        // controller cannot add lines to it.
        GameObject::Destroy(GameObject::Find("Application"));
        Step();
    }
}

// On the development host the check still runs and says so, but the store is left alone.
TEST_F(InAppUpdateControllerTest, TheDevelopmentHostProbesButAsksTheStoreNothing) {
    DevelopmentHost::SetForTests(true);
    auto store = Store(true, UpdateAvailability::UpdateAvailable);
    LoopbackServer server(kOk);
    ApplicationManager::probeUrl = server.url();
    StartAndProbe();
    // The probe succeeded and the store had an update ready, so only the development host setting
    // keeps the client from being made.
    EXPECT_TRUE(Logged("[InAppUpdateController/CheckForUpdate]: Internet connection is available"));
    EXPECT_EQ(clients, 0);
    EXPECT_EQ(store->infoRequests(), 0);
}

}  // namespace
