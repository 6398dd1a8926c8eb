#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

// A one-shot HTTP server on 127.0.0.1: it accepts one connection, reads the request and either
// answers with `response` or, when that is empty, never answers and waits for the client to go.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string response) : response_(std::move(response)) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 4);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }

    std::string url(const std::string& path = "/probe") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    bool gotRequest() const { return gotRequest_; }
    bool clientLeft() const { return clientLeft_; }
    std::string request() const { return gotRequest_ ? request_ : std::string(); }

private:
    // Waits for `fd` to be readable, checking the stop flag every few milliseconds.
    bool WaitReadable(int fd) {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5) > 0) return true;
        }
        return false;
    }

    void Serve() {
        if (!WaitReadable(listener_)) return;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(client)) {
            const ssize_t n = read(client, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        request_ = request;
        gotRequest_ = true;
        if (!response_.empty()) {
            (void)!write(client, response_.data(), response_.size());
        } else {
            // Silent: hold the connection until the client closes it (read gives 0 or an error).
            while (WaitReadable(client))
                if (read(client, buf, sizeof buf) <= 0) {
                    clientLeft_ = true;
                    break;
                }
        }
        close(client);
    }

    std::string response_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> gotRequest_{false};
    std::atomic<bool> clientLeft_{false};
    std::string request_;
};

// A port on 127.0.0.1 that nothing listens on: bound for a moment to pick it, then released.
inline int ClosedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}
