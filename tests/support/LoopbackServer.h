#pragma once
// A web server for tests on 127.0.0.1 and a free port, serving from its own thread: every
// request is recorded, then answered by the test's handler (200 "OK" when none is set); a
// `broken` reply sends its status and headers, then closes the connection before the body. It
// stops when destroyed. Pass a certificate and key (PEM files) for https. Tests that include this
// link cpp-httplib (tests/src/tests.cmake).

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace km::test {

struct SeenRequest {
    std::string method;
    std::string target;  // the path with its query, as sent
    std::string path;
    std::string contentType;
    std::string body;
    std::string userAgent;
};

struct Reply {
    int status = 200;
    std::string body = "OK";
    bool broken = false;
};

class LoopbackServer {
public:
    using Handler = std::function<Reply(const SeenRequest&)>;

    explicit LoopbackServer(Handler handler = {}, const std::string& certFile = {},
                            const std::string& keyFile = {})
        : handler_(std::move(handler)) {
        if (certFile.empty())
            server_ = std::make_unique<httplib::Server>();
        else
            server_ = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
        server_->set_keep_alive_max_count(1);
        const auto serve = [this](const httplib::Request& req, httplib::Response& res) {
            SeenRequest seen{req.method, req.target,
                             req.path,   req.get_header_value("Content-Type"),
                             req.body,   req.get_header_value("User-Agent")};
            Handler h;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                seen_.push_back(seen);
                h = handler_;
            }
            const Reply reply = h ? h(seen) : Reply{};
            res.status = reply.status;
            if (reply.broken)
                res.set_content_provider(reply.body.size() + 1, "text/plain",
                                         [](size_t, size_t, httplib::DataSink&) { return false; });
            else
                res.set_content(reply.body, "text/plain");
        };
        server_->Get(".*", serve);
        server_->Post(".*", serve);
        server_->Put(".*", serve);
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] {
            server_->listen_after_bind();
            ended_ = true;
        });
    }
    ~LoopbackServer() {
        // A stop before the thread has begun listening is ignored, and the listen would then
        // never end: wait until it listens (or has already ended).
        while (!server_->is_running() && !ended_)
            std::this_thread::yield();
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path = {}) const {
        return std::string(certless() ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<SeenRequest> Seen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    void SetHandler(Handler h) {
        std::lock_guard<std::mutex> lock(mutex_);
        handler_ = std::move(h);
    }

private:
    bool certless() const { return dynamic_cast<httplib::SSLServer*>(server_.get()) == nullptr; }

    std::unique_ptr<httplib::Server> server_;
    Handler handler_;
    mutable std::mutex mutex_;
    std::vector<SeenRequest> seen_;
    std::thread thread_;
    std::atomic<bool> ended_{false};
    int port_ = -1;
};

}  // namespace km::test
