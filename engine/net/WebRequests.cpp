/*
 * Runs web requests side by side on one libcurl multi handle, driven by a poll in the frame's
 * Flush phase. Send checks the address, builds a Transfer and adds it to the shared list; it never
 * calls back itself. Poll advances the transfers, moves the ended ones out of the list with their
 * results, and only then traces them and calls their callbacks. Requests that could not start take
 * the same path, so their callers also hear of it from a Poll.
 */
#include "engine/net/WebRequests.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/FrameSystems.h"
#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"
#include "engine/net/CurlGlobal.h"

namespace km {
namespace {

constexpr int kPollOrder = 500;  // before the preference store's write (1000)

// libcurl holds raw pointers to this object, its error buffer and its upload text until the handle
// is freed. It therefore lives behind a unique_ptr and cannot be copied: moving it from list to
// list leaves its address alone.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string method;
    std::string printable;
    std::string upload;
    std::string reply;
    WebResult refused;  // for a transfer that never started
    bool started = false;
    WebDone done;
    char error[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// caFile is handed to libcurl by address, so it has to stay in place while transfers run.
struct State {
    CURLM* multi = nullptr;
    std::list<std::unique_ptr<Transfer>> transfers;
    PhaseSystem poll;
    bool wait = false;
    std::string caFile;
};

// Started handles leave the multi handle before they are freed, and the multi handle goes last.
// Transfers dropped here do not call done.
void Clear(State& s) {
    for (auto& t : s.transfers)
        if (t->started && s.multi) curl_multi_remove_handle(s.multi, t->easy);
    s.transfers.clear();
    if (s.multi) curl_multi_cleanup(s.multi);
    s.multi = nullptr;
    s.poll.Forget();
    s.wait = false;
    s.caFile.clear();
}

State& S() {
    static Resettable<State> s("km.net.requests", ResetLayer::Systems, Clear);
    return *s;
}

const char* MethodName(WebMethod m) {
    switch (m) {
        case WebMethod::Get:
            return "GET";
        case WebMethod::PostForm:
            return "POST";
        case WebMethod::Put:
            return "PUT";
    }
    return "GET";
}

struct UrlParts {
    std::string scheme, host, port, path;
};

// Parsing with libcurl's own URL parser keeps the address check in line with what the transfer
// will contact. Scheme and host come out in lower case, which the comparisons in Allowed and
// Loopback rely on. A missing port is filled in from the scheme, 443 for https.
bool Split(const std::string& url, UrlParts& parts) {
    CURLU* h = curl_url();
    if (!h) return false;
    bool ok = curl_url_set(h, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    const auto get = [&](CURLUPart what, std::string& out, unsigned flags) {
        char* v = nullptr;
        if (curl_url_get(h, what, &v, flags) == CURLUE_OK && v) out = v;
        curl_free(v);
    };
    if (ok) {
        get(CURLUPART_SCHEME, parts.scheme, 0);
        get(CURLUPART_HOST, parts.host, 0);
        get(CURLUPART_PORT, parts.port, CURLU_DEFAULT_PORT);
        get(CURLUPART_PATH, parts.path, 0);
        ok = !parts.host.empty();
    }
    curl_url_cleanup(h);
    std::transform(parts.scheme.begin(), parts.scheme.end(), parts.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::transform(parts.host.begin(), parts.host.end(), parts.host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ok;
}

// Judges the text alone and looks up no name, so another name that resolves to this machine does
// not count. For IPv4 the top byte decides: 0x7F000001 >> 24 is 127. IPv6 arrives in square
// brackets, and just the one loopback address matches.
bool Loopback(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        const std::string inner = host.substr(1, host.size() - 2);
        in6_addr v6{};
        return inet_pton(AF_INET6, inner.c_str(), &v6) == 1 &&
               std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    }
    return false;
}

size_t WriteReply(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->reply.append(data, size * count);
    return size * count;
}

// Runs while libcurl sets up TLS and adds the file's certificates to those the context already
// has. The path is read at that moment, not at Send, hence the test for one that has since become
// empty. A file that fails to load fails the transfer.
CURLcode AddCaFile(CURL*, void* sslCtx, void* user) {
    const auto* file = static_cast<const std::string*>(user);
    if (!file->empty() &&
        SSL_CTX_load_verify_locations(static_cast<SSL_CTX*>(sslCtx), file->c_str(), nullptr) != 1)
        return CURLE_SSL_CACERT_BADFILE;
    return CURLE_OK;
}

void EnsurePoll(State& s) {
    s.poll.Ensure(FramePhase::Flush, "net", kPollOrder, [] { WebRequests::Poll(); });
}

// The trace line comes before the callback, so anything the callback traces follows it.
void Finish(Transfer& t, const WebResult& r) {
    Trace::Emit("net", t.method, t.printable + " " + (r.ok ? std::to_string(r.status) : r.error));
    if (t.done) t.done(r);
}

}  // namespace

// `why` is written only on refusal.
bool WebRequests::Allowed(const std::string& url, std::string& why) {
    UrlParts p;
    if (!Split(url, p)) {
        why = url.find("://") == std::string::npos ? "refused: no host" : "refused: bad address";
        return false;
    }
    if (p.scheme == "https") return true;
    if (p.scheme == "http" && Loopback(p.host)) return true;
    why = p.scheme == "http" ? "refused: plain http outside loopback" : "refused: scheme " + p.scheme;
    return false;
}

// For an address that parses, user info, query and fragment are left out and the port is always
// written.
std::string WebRequests::Printable(const std::string& url) {
    UrlParts p;
    if (!Split(url, p)) {
        // npos is the largest value, so min picks whichever mark comes first, or the whole text
        // when there is neither: "x?a" gives "x", and "?a" gives "-".
        const std::string head = url.substr(0, std::min(url.find('?'), url.find('#')));
        return head.empty() ? "-" : head;  // so a trace line keeps its fields
    }
    return p.scheme + "://" + p.host + ":" + p.port + p.path;
}

void WebRequests::Send(WebRequest request, WebDone done) {
    State& s = S();
    auto t = std::make_unique<Transfer>();
    t->method = MethodName(request.method);
    t->printable = Printable(request.url);
    t->done = std::move(done);
    t->upload = std::move(request.body);
    // Comes before the address check because a refusal also needs a poll to deliver it.
    EnsurePoll(s);
    std::string why;
    if (!Allowed(request.url, why)) {
        t->refused.error = why;
        s.transfers.push_back(std::move(t));
        return;
    }
    CurlGlobalInit();
    if (!s.multi) s.multi = curl_multi_init();
    t->easy = curl_easy_init();
    if (!s.multi || !t->easy) {
        t->refused.error = "cannot start a transfer";
        s.transfers.push_back(std::move(t));
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Allowed has seen this address only, so a redirect is reported as its status instead of being
    // followed.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, kTimeoutMs);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caFile.empty()) {
        curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, AddCaFile);
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &s.caFile);
    }
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteReply);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    if (request.method == WebMethod::PostForm) {
        t->headers = curl_slist_append(t->headers, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(e, CURLOPT_POST, 1L);
    } else if (request.method == WebMethod::Put) {
        t->headers = curl_slist_append(t->headers, "Content-Type: application/json");
        // POSTFIELDS below makes libcurl send a POST; this replaces just the method word.
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
    }
    if (request.method != WebMethod::Get) {
        // The text is not copied, which is why it was moved into the Transfer first. A body given
        // with a GET is not sent.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->upload.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->upload.size()));
    }
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (curl_multi_add_handle(s.multi, e) != CURLM_OK) {
        t->refused.error = "cannot start a transfer";
    } else {
        // Lets Poll get from a finished easy handle back to its Transfer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        t->started = true;
    }
    s.transfers.push_back(std::move(t));
}

void WebRequests::Poll() {
    State& s = S();
    std::vector<std::pair<std::unique_ptr<Transfer>, WebResult>> finished;
    for (auto it = s.transfers.begin(); it != s.transfers.end();) {
        if ((*it)->started) {
            ++it;
            continue;
        }
        // Anything not started already has its result in `refused`.
        WebResult r = (*it)->refused;
        finished.emplace_back(std::move(*it), std::move(r));
        it = s.transfers.erase(it);
    }
    if (s.multi) {
        int running = 0;
        curl_multi_perform(s.multi, &running);
        // In wait mode this blocks the frame until no transfer is running, waking at least every
        // 100 ms; the time-outs set in Send bound it.
        while (s.wait && running > 0) {
            curl_multi_poll(s.multi, nullptr, 0, 100, nullptr);
            curl_multi_perform(s.multi, &running);
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Copied out now because removing the handle below invalidates msg.
            const CURLcode code = msg->data.result;
            curl_multi_remove_handle(s.multi, msg->easy_handle);
            auto it = std::find_if(s.transfers.begin(), s.transfers.end(),
                                   [raw](const auto& t) { return t.get() == raw; });
            if (it == s.transfers.end()) continue;
            WebResult r;
            curl_easy_getinfo(raw->easy, CURLINFO_RESPONSE_CODE, &r.status);
            r.body = std::move(raw->reply);
            if (code != CURLE_OK) {
                // The buffer holds the more detailed text when libcurl filled it; otherwise the
                // general one for the code serves.
                r.error = raw->error[0] ? raw->error : curl_easy_strerror(code);
            } else if (r.status < 200 || r.status > 299) {
                // The body is still passed on, so a callback can read the text of an error reply.
                r.error = "HTTP " + std::to_string(r.status);
            } else {
                r.ok = true;
            }
            finished.emplace_back(std::move(*it), std::move(r));
            s.transfers.erase(it);
        }
    }
    // Callbacks may send new requests: they join the list and run in a later poll.
    for (auto& [t, r] : finished)
        Finish(*t, r);
}

// Counts refused requests too, until a poll has taken them; those whose callbacks are running are
// no longer included.
size_t WebRequests::Pending() {
    return S().transfers.size();
}

void WebRequests::SetWaitForTransfers(bool on) {
    S().wait = on;
}

// A request sent while the path is empty gets no certificate callback, so set the path before
// sending.
void WebRequests::SetCaFile(std::string path) {
    S().caFile = std::move(path);
}

void WebRequests::Reset() {
    Clear(S());
}

}  // namespace km
