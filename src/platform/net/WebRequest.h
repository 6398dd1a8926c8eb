#pragma once
#include <atomic>
#include <string>
#include <thread>

// One HTTP GET with a time limit, run on a worker thread so the main thread never waits on the
// network: start it, then poll isDone() once a frame. Used as the internet probe.
//
//   WebRequest probe;
//   probe.Start("http://example.org/", 5.0);
//   ... each frame: if (probe.isDone()) online = probe.succeeded();
//
// Success means the server answered with a final status of 2xx or 3xx; redirects are reported, not
// followed. Every other outcome (no network, refused, time-out, 4xx, 5xx, a bad URL, a scheme other
// than http or https) is a failure with a reason in error(). The body is read and discarded.
//
// Threading: a request belongs to the thread that created it (the main thread). Start() spawns one
// worker thread, which runs the transfer with libcurl and touches only this request's own state:
// its curl handles and the fields below, published to the owner through `done_` (release/acquire).
// It never calls back into the game. The getters never block. Destroying a request that is still
// running aborts the transfer at once (the worker's poll is woken and the progress callback fails
// it), joins the worker and frees everything, so nothing outlives the object. One exception to "at
// once": while a host name is being looked up, libcurl waits for the system resolver to answer
// before it lets go (a URL with a literal IP address has no lookup).
class WebRequest {
public:
    WebRequest() = default;
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Starts the GET; the whole transfer, connecting included, must end within `timeoutSeconds`
    // (which must be positive). A request runs once: a second Start is ignored.
    void Start(const std::string& url, double timeoutSeconds);

    // True once the request has ended one way or another (at once for a request that could not start).
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // True when done with a final HTTP status from 200 to 399.
    bool succeeded() const { return isDone() && succeeded_; }
    // The final HTTP status once done; 0 when no response was received.
    long status() const { return isDone() ? status_ : 0; }
    // Why the request failed, once done ("" after a success).
    std::string error() const { return isDone() ? error_ : std::string(); }

private:
    void Run();
    void Finish(bool succeeded, long status, std::string error);
    static int OnProgress(void* self, long long, long long, long long, long long);

    // libcurl's easy and multi handles (void* so that this header needs no curl include).
    void* easy_ = nullptr;
    void* multi_ = nullptr;
    std::thread worker_;
    bool started_ = false;
    std::atomic<bool> abort_{false};
    std::atomic<bool> done_{false};
    // Written by the worker before `done_` is set, read by the owner after it is seen set.
    bool succeeded_ = false;
    long status_ = 0;
    std::string error_;
    char errorBuffer_[256] = {};
};
