/*
 * Runs WebRequest against loopback ports and checks how a request ends: by HTTP status, closed
 * port, time limit, unusable input or destruction. The usual path is Start, then polling isDone
 * through WaitFor, and only then reading succeeded, status and error. The fixture clears the proxy
 * variables before each test, so requests go straight to the local ports.
 */
#include "platform/net/WebRequest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/LoopbackServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Polls like a game loop would, for at most `limit`.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // The condition is tested before the clock, so it runs at least once even with a zero limit,
    // and one that already holds returns without sleeping.
    const auto end = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}


class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Loopback tests must not be sent to a proxy from the environment.
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
    }
};

TEST_F(WebRequestTest, TheFinalStatusDecidesSuccess) {
    struct Case {
        std::string statusLine;
        long status;
        bool succeeded;
    };
    // Codes in the 200s and 300s count as success, while 404, 500 and 503 fail although a complete
    // answer arrived. The error text must be empty in exactly the successful cases.
    const std::vector<Case> cases = {
        {"200 OK", 200, true},
        {"204 No Content", 204, true},
        {"302 Found", 302, true},
        {"304 Not Modified", 304, true},
        {"404 Not Found", 404, false},
        {"500 Internal Server Error", 500, false},
        {"503 Service Unavailable", 503, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.statusLine);
        // HTTP allows no body in 204 and 304 answers, so those announce a length of 0; the others
        // send 5 bytes.
        const std::string body = c.status == 204 || c.status == 304 ? "" : "hello";
        // Every answer carries a Location to another port, yet the 302 case expects status 302 and
        // success, so the redirect must not be followed.
        LoopbackServer server("HTTP/1.1 " + c.statusLine + "\r\nLocation: http://127.0.0.1:1/elsewhere\r\n" +
                              "Content-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body);
        WebRequest request;
        request.Start(server.url(), 5.0);
        ASSERT_TRUE(WaitFor([&] { return request.isDone(); }));
        EXPECT_EQ(request.status(), c.status);
        EXPECT_EQ(request.succeeded(), c.succeeded) << request.error();
        EXPECT_EQ(request.error().empty(), c.succeeded) << request.error();
        EXPECT_EQ(server.request().rfind("GET /probe HTTP/1.1\r\n", 0), 0u) << server.request();
    }
}

TEST_F(WebRequestTest, AClosedPortFails) {
    WebRequest request;
    request.Start("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 5.0);
    ASSERT_TRUE(WaitFor([&] { return request.isDone(); }));
    EXPECT_FALSE(request.succeeded());
    // Status 0 means that no HTTP answer came, which tells a failed connection from an error
    // status sent by a server.
    EXPECT_EQ(request.status(), 0);
    EXPECT_FALSE(request.error().empty());
}

TEST_F(WebRequestTest, AServerThatNeverAnswersTimesOut) {
    LoopbackServer server("");
    WebRequest request;
    request.Start(server.url(), 0.3);
    EXPECT_FALSE(request.isDone());  // Start does not wait for the network
    ASSERT_TRUE(WaitFor([&] { return request.isDone(); }));
    EXPECT_TRUE(server.gotRequest());
    EXPECT_FALSE(request.succeeded());
    EXPECT_EQ(request.status(), 0);
    EXPECT_NE(request.error().find("timed out"), std::string::npos) << request.error();
}

TEST_F(WebRequestTest, DestroyingARunningRequestAbortsItAtOnce) {
    LoopbackServer server("");
    const auto before = Clock::now();
    {
        WebRequest request;
        request.Start(server.url(), 60.0);
        // Waiting until the server has the request makes the destructor meet a transfer in
        // progress, not one that has yet to connect.
        ASSERT_TRUE(WaitFor([&] { return server.gotRequest(); }));
        EXPECT_FALSE(request.isDone());
    }
    // Far sooner than the request's own 60-second limit: the transfer was aborted, not waited out,
    // and its connection is closed.
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(10));
    EXPECT_TRUE(WaitFor([&] { return server.clientLeft(); }));
}

TEST_F(WebRequestTest, RequestsThatCannotRunFailWithoutBlocking) {
    struct Case {
        std::string name, url;
        double timeout;
    };
    // The NaN row matters because NaN compares false with any number: a test such as timeout <= 0
    // would not catch it.
    const std::vector<Case> cases = {
        {"zero time limit", "http://127.0.0.1:1/", 0.0},
        {"negative time limit", "http://127.0.0.1:1/", -1.0},
        {"no time limit", "http://127.0.0.1:1/", std::numeric_limits<double>::quiet_NaN()},
        {"not a URL", "not a url at all", 1.0},
        {"a file URL", "file:///etc/hostname", 1.0},
        {"an empty URL", "", 1.0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequest request;
        request.Start(c.url, c.timeout);
        ASSERT_TRUE(WaitFor([&] { return request.isDone(); }));
        EXPECT_FALSE(request.succeeded());
        EXPECT_EQ(request.status(), 0);
        EXPECT_FALSE(request.error().empty());
    }
}

TEST_F(WebRequestTest, ARequestRunsOnceAndAnUnstartedOneIsNeverDone) {
    WebRequest idle;
    EXPECT_FALSE(idle.isDone());
    EXPECT_FALSE(idle.succeeded());

    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    WebRequest request;
    request.Start(server.url(), 5.0);
    // The second Start must have no effect: had it replaced the first, the request would go to
    // port 1 instead of the server that answers 200.
    request.Start("http://127.0.0.1:1/", 5.0);
    ASSERT_TRUE(WaitFor([&] { return request.isDone(); }));
    EXPECT_TRUE(request.succeeded()) << request.error();
}

TEST_F(WebRequestTest, RequestsOnSeveralThreadsAtOnce) {
    constexpr int kCount = 6;
    std::vector<std::unique_ptr<LoopbackServer>> servers;
    for (int i = 0; i < kCount; ++i)
        servers.push_back(std::make_unique<LoopbackServer>("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"));
    std::vector<std::thread> owners;
    std::atomic<int> succeeded{0};
    for (int i = 0; i < kCount; ++i)
        owners.emplace_back([&, i] {
            // Each thread creates, polls and destroys its own request, and counts its success in
            // the shared atomic. The index is captured by value because the loop variable changes
            // while the threads run.
            WebRequest request;
            request.Start(servers[i]->url(), 5.0);
            if (WaitFor([&] { return request.isDone(); }) && request.succeeded()) ++succeeded;
        });
    // Joining comes before the count is read and before the servers, which the threads use by
    // reference, are destroyed.
    for (auto& t : owners) t.join();
    EXPECT_EQ(succeeded.load(), kCount);
}

}  // namespace
