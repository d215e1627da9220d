/*
 * Holds one text connection and hands its acceptable lines to the main thread. OnLogin opens the
 * client with this object as its listener, OnData passes each line through Refusal, and a posted
 * task calls Socket_OnReceive.
 */
#include "tools/Capture/SocketEngine.h"

#include "engine/core/Log.h"
#include "frame/async/AsyncTask.h"

SocketEngine::~SocketEngine() {
    // The client was given this object as listener, so it goes first, while the other members
    // still exist.
    Conn.reset();
}

void SocketEngine::OnLogin(const IPEndPoint& ServerEndPoint) {
    endPoint = ServerEndPoint;
    Conn = std::make_unique<km::TcpTextClient>(ServerEndPoint.host, ServerEndPoint.port, this);
    // Without a client, OnSend simply returns false.
    if (!Conn->Connect()) Conn.reset();
}

bool SocketEngine::OnSend(const std::string& data) {
    return Conn && Conn->Send(data);
}

std::string SocketEngine::Refusal(const std::string& line) {
    if (line.empty()) return "an empty line";
    if (line == "." || line == "..") return "not a file name";
    // As unsigned char, the bytes of a UTF-8 name stay above 0x20 instead of turning negative.
    for (const unsigned char c : line) {
        if (c == '/' || c == '\\') return "a path separator";
        if (c < 0x20 || c == 0x7f) return "a control character";
    }
    return {};
}

bool SocketEngine::OnConnect(km::TcpTextClient&) {
    km::Log::Info("Connect to the Server.");
    return true;
}

bool SocketEngine::OnData(km::TcpTextClient& conn) {
    // A weak pointer lets a queued task find the engine gone and do nothing.
    const std::weak_ptr<SocketEngine> self = weak_from_this();
    while (std::optional<std::string> line = conn.Receive()) {
        if (const std::string why = Refusal(*line); !why.empty()) {
            km::Log::Warningf("capture trigger: received line dropped ({}, {} bytes)", why, line->size());
            continue;
        }
        AsyncTask::PostToMainThread([self, name = std::move(*line)] {
            const std::shared_ptr<SocketEngine> s = self.lock();
            if (s && s->Socket_OnReceive) s->Socket_OnReceive(name);
        });
    }
    return true;
}

bool SocketEngine::OnDisconnect(km::TcpTextClient&) {
    return true;
}

bool SocketEngine::OnException(km::TcpTextClient&, const std::string&) {
    return true;
}
