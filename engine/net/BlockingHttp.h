#pragma once
// Blocking HTTP POST on the calling thread: one transfer per call, answered when it ends.
//
//   km::BlockingReply r = km::BlockingHttp::Post({url, "agent/1", body, 10000});
//   if (r.ok()) use(r.body); else if (r.fault == km::BlockingFault::Response) retry();
//
// The method is always POST with the given User-Agent (none when empty). With a body, it is
// sent as given (bytes) under "Content-Type: application/x-www-form-urlencoded"; without one the
// request carries no body and no content type. `timeoutMs` bounds the whole transfer (connect
// included). Addresses follow the web requests' rule (WebRequests::Allowed: https with
// verification, or plain http to loopback); no redirect is followed.
//
// Each call writes one trace line `net POST <scheme://host:port/path> <status or error>` (the
// query is never written) and logs nothing. Thread-safe: transfers share no state. Never call it
// on the main thread of a frame-driven program: it blocks for up to the time-out.

#include <optional>
#include <string>

namespace km {

enum class BlockingFault {
    None,      // a 2xx reply was read whole
    Refused,   // not sent: the address is not allowed (no connection was made)
    Send,      // the body was not sent whole (connecting or writing it failed)
    Response,  // the reply failed: no reply, a broken one, an HTTP error status or a too long one
};

struct BlockingRequest {
    std::string url;
    std::string userAgent;
    std::optional<std::string> body;
    long timeoutMs = 10000;
};

struct BlockingReply {
    BlockingFault fault = BlockingFault::None;
    // The HTTP status, 0 when none came.
    long status = 0;
    // The reply's bytes as received (also for an HTTP error status).
    std::string body;
    // Why it failed, empty when ok.
    std::string error;

    bool ok() const { return fault == BlockingFault::None; }
};

class BlockingHttp {
public:
    // Longest reply kept; a longer one fails as a Response fault.
    static constexpr size_t kMaxReplyBytes = 16u << 20;

    static BlockingReply Post(const BlockingRequest& request);
};

}  // namespace km
