/*
 * Sends one POST through a libcurl easy handle made for that call, and blocks until it ends. Post
 * hands the request to Transfer, which checks the address first, then sets up the handle, runs it
 * and sorts the outcome into a fault and an error text. Post then traces the result, so refused
 * requests leave a trace line too.
 */
#include "engine/net/BlockingHttp.h"

#include <curl/curl.h>

#include "engine/core/Trace.h"
#include "engine/net/CurlGlobal.h"
#include "engine/net/WebRequests.h"

namespace km {
namespace {

struct Sink {
    std::string bytes;
    bool tooLong = false;
};

// A reply of exactly 16777216 bytes is kept; a chunk that would pass that is left out whole, while
// the earlier chunks stay in the sink.
size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->bytes.size() + n > BlockingHttp::kMaxReplyBytes) {
        sink->tooLong = true;
        return 0;  // ends the transfer with a write error
    }
    sink->bytes.append(data, n);
    return n;
}

struct Easy {
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    // The handle goes first because it still refers to the header list.
    ~Easy() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

BlockingReply Transfer(const BlockingRequest& request) {
    BlockingReply r;
    std::string why;
    if (!WebRequests::Allowed(request.url, why)) {
        r.fault = BlockingFault::Refused;
        r.error = why;
        return r;
    }
    CurlGlobalInit();
    Easy h;
    if (!h.easy) {
        r.fault = BlockingFault::Send;
        r.error = "cannot start a transfer";
        return r;
    }
    CURL* e = h.easy;
    char error[CURL_ERROR_SIZE] = {};
    Sink sink;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Only the first address was checked, so a redirect is not followed; a 302 ends as "HTTP 302"
    // with a Response fault.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
    if (!request.userAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, request.userAgent.c_str());
    // libcurl does not copy POSTFIELDS, so this string must live until the transfer has run. The
    // explicit size below lets the body hold zero bytes.
    const std::string& body = request.body ? *request.body : std::string();
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // No "Expect: 100-continue" round trip; a body-less POST names no content type.
    h.headers = curl_slist_append(h.headers, "Expect:");
    h.headers = curl_slist_append(
        h.headers, request.body ? "Content-Type: application/x-www-form-urlencoded" : "Content-Type:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, h.headers);

    const CURLcode code = curl_easy_perform(e);
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.status);
    curl_off_t sent = 0;
    curl_easy_getinfo(e, CURLINFO_SIZE_UPLOAD_T, &sent);
    r.body = std::move(sink.bytes);
    if (code != CURLE_OK) {
        // With a 1000-byte body, a break after 400 bytes and no status is a Send fault; a time-out
        // after all 1000 is a Response fault, as is any failure without a body.
        r.error = sink.tooLong ? "reply too long" : (error[0] ? error : curl_easy_strerror(code));
        // A failure before the whole body went out is the request's; after it, the reply's.
        r.fault = request.body && static_cast<size_t>(sent) < body.size() && r.status == 0
                      ? BlockingFault::Send
                      : BlockingFault::Response;
    } else if (r.status < 200 || r.status > 299) {
        r.error = "HTTP " + std::to_string(r.status);
        r.fault = BlockingFault::Response;
    }
    return r;
}

}  // namespace

BlockingReply BlockingHttp::Post(const BlockingRequest& request) {
    BlockingReply r = Transfer(request);
    Trace::Emit("net", "POST",
                WebRequests::Printable(request.url) + " " + (r.ok() ? std::to_string(r.status) : r.error));
    return r;
}

}  // namespace km
