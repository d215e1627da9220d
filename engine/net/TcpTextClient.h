#pragma once
// TcpTextClient: one TCP text connection with a socket thread of its own, for the developer
// tools. Connect returns at once; the thread connects, reads, and raises the handler's four
// notifications:
//
//   OnConnect(client)          the connection is open
//   OnData(client)             bytes arrived (whether or not they completed a line)
//   OnDisconnect(client)       the peer closed the connection; the thread ends
//   OnException(client, why)   connecting or reading failed (refused, reset); the thread ends
//
// Nothing is ever retried: after a disconnect or an error the client stays closed.
//
// Lines: incoming bytes are collected until CR LF; the bytes before it are one line, queued
// first-in first-out until Receive takes them (from any thread). An empty line is queued as one.
// A line that grows past kMaxLine bytes is dropped whole, up to its CR LF, with one log line.
// Send writes the text's bytes as they are, with no terminator; it answers false while the
// connection is not open.
//
// The host is a numeric IPv4 address ("127.0.0.1"); no name is looked up. The handler must
// outlive the client; its notifications run on the socket thread. Close (and the destructor)
// stops the thread and joins it; no notification runs after it returns. Close must not be called
// from a notification.
//
//   TcpTextClient c("127.0.0.1", 8088, &handler);
//   c.Connect();
//   ... handler.OnData: while (auto line = c.Receive()) ...;
//   c.Send("done");

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace km {

class TcpTextClient;

class TcpConnectionHandler {
public:
    virtual ~TcpConnectionHandler() = default;
    virtual bool OnConnect(TcpTextClient& client) = 0;
    virtual bool OnData(TcpTextClient& client) = 0;
    virtual bool OnDisconnect(TcpTextClient& client) = 0;
    virtual bool OnException(TcpTextClient& client, const std::string& why) = 0;
};

class TcpTextClient {
public:
    static constexpr size_t kMaxLine = 4096;

    TcpTextClient(std::string host, int port, TcpConnectionHandler* handler);
    ~TcpTextClient();
    TcpTextClient(const TcpTextClient&) = delete;
    TcpTextClient& operator=(const TcpTextClient&) = delete;

    // Starts the socket thread. False, with one log line, for a host that is not a numeric IPv4
    // address, a port outside 1..65535, no handler, or a client that was started before.
    bool Connect();
    bool Send(std::string_view text);
    // The oldest complete line, or nothing.
    std::optional<std::string> Receive();
    size_t PendingLines() const;
    bool IsOpen() const { return open_.load(); }
    void Close();

    const std::string& Host() const { return host_; }
    int Port() const { return port_; }

private:
    void Run(unsigned int address);
    void Take(const char* data, size_t size);

    std::string host_;
    int port_;
    TcpConnectionHandler* handler_;
    std::thread thread_;
    std::atomic<bool> started_{false};
    std::atomic<bool> open_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<int> fd_{-1};
    int wake_ = -1;  // an eventfd that wakes the thread's poll on Close
    std::mutex sendLock_;
    mutable std::mutex linesLock_;
    std::deque<std::string> lines_;
    std::string partial_;  // socket thread only
    bool dropping_ = false;
    bool sawCr_ = false;
};

}  // namespace km
