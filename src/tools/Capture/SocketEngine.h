#pragma once
// SocketEngine: the capture trigger's side of one TCP text connection (engine/net/
// TcpTextClient.h), and the handler of its four notifications. Made and owned through a
// shared_ptr (the steps it posts hold it weakly).
//
//   OnLogin(end point)   makes the connection to that host and port and starts it; returns at
//                        once. The end point is typed: a host that is not a numeric IPv4
//                        address is one log line and no connection.
//   OnSend(text)         writes the text as it is (no terminator); false while not connected.
//   OnConnect            logs "Connect to the Server."
//   OnData               (socket thread) takes every complete line, in order, and posts for
//                        each name it accepts one step to the main-thread queue
//                        (AsyncTask::PostToMainThread) that calls Socket_OnReceive with it
//                        (nothing when no callback is set or the engine is gone). A read that
//                        completes no line posts nothing. A line is a video file name that the
//                        capture scene would open: an empty one, "." or "..", and one holding
//                        '/', '\' or a control character is dropped with one log line. (Lines
//                        over 4 KiB are dropped by the connection, also with one log line.)
//   OnDisconnect, OnException
//                        nothing: a refused or lost connection is never retried.
// Destroying the engine closes the connection and joins its socket thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/TcpTextClient.h"

struct IPEndPoint {
    std::string host;
    int port = 0;
};

class SocketEngine : public km::TcpConnectionHandler, public std::enable_shared_from_this<SocketEngine> {
public:
    std::function<void(const std::string&)> Socket_OnReceive;
    std::unique_ptr<km::TcpTextClient> Conn;
    std::optional<IPEndPoint> endPoint;

    ~SocketEngine() override;

    void OnLogin(const IPEndPoint& ServerEndPoint);
    bool OnSend(const std::string& data);
    // Why a received line is not a name the capture scene may open; empty when it is one.
    static std::string Refusal(const std::string& line);

    bool OnConnect(km::TcpTextClient& conn) override;
    bool OnData(km::TcpTextClient& conn) override;
    bool OnDisconnect(km::TcpTextClient& conn) override;
    bool OnException(km::TcpTextClient& conn, const std::string& e) override;
    void Dispose() {}
    void OnPause() {}
};
