#pragma once
// TextServer: a one-connection TCP server on a free loopback port for the text-client tests. It
// accepts one client (waiting at most `acceptFor`), writes each of `writes` as its own send
// (`gap` apart, so each reaches the client as its own read; on a fixed `port` when one is given), then reads
// until the client closes or `readFor` has passed, and closes. It stops by itself; the destructor joins it.
//
//   TextServer server({"a\r\nb\r\n"});
//   client connects to 127.0.0.1:server.Port() ...
//   server.Join();  server.Received() == what the client sent

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace km::test {

class TextServer {
public:
    explicit TextServer(std::vector<std::string> writes,
                        std::chrono::milliseconds gap = std::chrono::milliseconds(50),
                        std::chrono::milliseconds readFor = std::chrono::milliseconds(1000),
                        std::chrono::milliseconds acceptFor = std::chrono::milliseconds(5000), int port = 0)
        : writes_(std::move(writes)) {
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        const int one = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        bound_ = bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        listen(listen_, 1);
        socklen_t len = sizeof a;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this, gap, readFor, acceptFor] { Serve(gap, readFor, acceptFor); });
    }
    ~TextServer() {
        Join();
        close(listen_);
    }
    int Port() const { return port_; }
    // False when the port could not be had (a fixed port in use).
    bool Bound() const { return bound_; }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    std::string Received() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    bool Accepted() {
        std::lock_guard lock(mutex_);
        return accepted_;
    }

private:
    void Serve(std::chrono::milliseconds gap, std::chrono::milliseconds readFor,
               std::chrono::milliseconds acceptFor) {
        pollfd p{listen_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(acceptFor.count())) <= 0) return;
        const int c = accept(listen_, nullptr, nullptr);
        if (c < 0) return;
        {
            std::lock_guard lock(mutex_);
            accepted_ = true;
        }
        for (const std::string& w : writes_) {
            std::this_thread::sleep_for(gap);
            send(c, w.data(), w.size(), MSG_NOSIGNAL);
        }
        const auto end = std::chrono::steady_clock::now() + readFor;
        char buf[1024];
        while (std::chrono::steady_clock::now() < end) {
            pollfd q{c, POLLIN, 0};
            if (poll(&q, 1, 20) <= 0) continue;
            const ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            std::lock_guard lock(mutex_);
            received_.append(buf, static_cast<size_t>(n));
        }
        close(c);
    }

    std::vector<std::string> writes_;
    int listen_ = -1;
    int port_ = 0;
    bool bound_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::string received_;
    bool accepted_ = false;
};

}  // namespace km::test
