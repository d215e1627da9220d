#pragma once
// Asynchronous web requests (GET, form POST, PUT), polled once per frame, completions called on
// the main thread.
//
//   km::WebRequests::Send({km::WebMethod::Get, "https://example.test/dt"},
//                         [](const km::WebResult& r) { if (r.ok) use(r.body); else log(r.error); });
//
// Send only records the transfer: its callback never runs inside Send, always from Poll, which
// the first Send registers with the frame loop's flush phase (once per frame). Each finished
// transfer writes one trace line `net <method> <scheme://host:port/path> <status or error>` (the
// query is never written) and then calls its callback once.
//
// What is sent: https with certificate and host verification, or plain http to a loopback
// address (127.0.0.0/8, localhost, [::1]) only. Any other address (another scheme, http to
// another host, no host at all) is refused without a connection: it completes with an error in
// the next poll. No redirect is followed; 5 s to connect, 10 s in all. SetCaFile names a PEM
// certificate trusted besides the system's.
//
// Headless runs set WaitForTransfers: each poll then waits for every transfer started before it
// (each bounded by its time-out), so what a run does repeats frame for frame. Otherwise a poll
// only advances the transfers and completes those that are done.
//
// Main thread only. The reset ("km.net.requests") drops every transfer without its callback.

#include <functional>
#include <string>

namespace km {

enum class WebMethod { Get, PostForm, Put };

struct WebRequest {
    WebMethod method = WebMethod::Get;
    std::string url;
    // The form's encoded fields (PostForm) or the raw body (Put); GET sends none.
    std::string body;
};

struct WebResult {
    // A transfer that completed with a 2xx status.
    bool ok = false;
    // The HTTP status, 0 when no reply came.
    long status = 0;
    // Why it failed ("HTTP 404", "Couldn't connect to server", "refused: ..."), empty when ok.
    std::string error;
    // The reply's body (also for an HTTP error status).
    std::string body;
};

using WebDone = std::function<void(const WebResult&)>;

class WebRequests {
public:
    static constexpr long kConnectTimeoutMs = 5000;
    static constexpr long kTimeoutMs = 10000;

    static void Send(WebRequest request, WebDone done);
    // Advances the transfers and calls back those that finished (the frame loop's call).
    static void Poll();
    // Transfers not called back yet.
    static size_t Pending();

    static void SetWaitForTransfers(bool on);
    static void SetCaFile(std::string path);

    // The address as the log and the trace may show it: scheme://host:port/path, without the
    // query, the fragment or any user name; an address that does not read keeps its text
    // before the first "?" or "#" ("-" when that is empty).
    static std::string Printable(const std::string& url);
    // Whether an address may be sent to (the rule above); `why` tells why not.
    static bool Allowed(const std::string& url, std::string& why);

    static void Reset();
};

}  // namespace km
