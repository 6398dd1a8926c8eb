// The store's review and update clients as the program wires them on the application object:
// the update check follows the internet check at every launch, offline it asks nothing.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/LoopbackServer.h"
#include "support/TestRuntime.h"

namespace {

// An empty reply: the zero length tells the client there is no body to wait for, and Connection:
// close ends the exchange.
const std::string kOk = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// Each case is a full run with a fresh save, judged by log substrings that must or must not appear
// and by whether the probe reached the loopback server.
TEST(StoreServicesProgramTest, TheUpdateCheckFollowsTheInternetCheckOnlyWhenOnline) {
    struct Case {
        const char* name;
        bool reachable;
        bool development;
        std::vector<std::string> present, absent;
    };
    // The last two cases differ only in the development flag: there the internet check still
    // succeeds, but no line of the update service may follow it.
    const Case cases[] = {
        {"offline",
         false,
         false,
         {"[InAppUpdateController/CheckForUpdate]: Internet connection in unavailable"},
         {"Internet connection is available", "[LocalUpdateService/", "No new updates found"}},
        {"online",
         true,
         false,
         {"[InAppUpdateController/CheckForUpdate]: Internet connection is available",
          "[LocalUpdateService/GetAppUpdateInfo]:", "[InAppUpdateController/UpdateCheck]: No new updates found"},
         {"Internet connection in unavailable"}},
        {"online on a development host",
         true,
         true,
         {"[InAppUpdateController/CheckForUpdate]: Internet connection is available"},
         {"[LocalUpdateService/", "No new updates found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        LoopbackServer server(kOk);
        // Offline is played by probing a closed port, while the server still runs so that
        // gotRequest can prove nothing reached it.
        const std::string url =
            c.reachable ? server.url() : "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
        if (c.development) setenv("HAULROAD_DEVELOPMENT", "1", 1);
        std::string out;
        const int status = RunProgram({"--headless", "--store", dir.file("save.db"), "--seconds", "20", "--probe-url", url},
                                      &out, dir.path().string());
        // Cleared before the ASSERT, which leaves the test on failure and would otherwise leak the
        // variable into later tests of this process.
        unsetenv("HAULROAD_DEVELOPMENT");
        ASSERT_EQ(status, 0) << out;
        for (const auto& line : c.present) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
        for (const auto& line : c.absent) EXPECT_EQ(out.find(line), std::string::npos) << line << "\n" << out;
        EXPECT_EQ(server.gotRequest(), c.reachable);
    }
}

}  // namespace
