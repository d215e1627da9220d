/*
 * Posts requests to the user-centre server on the calling thread and returns the reply text, or
 * nothing on failure. The public doRequest overloads check the thread first. Two of them then use
 * Place to put the parameters in the address or the body, while the one with a count goes straight
 * to Attempt, which sends and retries. The base address is shared between threads under a mutex.
 */
#include "services/net/network/HttpClient.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Resettable.h"
#include "engine/net/BlockingHttp.h"
#include "engine/net/WebRequests.h"
#include "engine/platform/SettingsFile.h"
#include "engine/text/Utf8.h"
#include "services/net/network/HashHttpRequest.h"
#include "services/net/network/HttpRequest.h"

namespace Qel::Network {
namespace {

struct Base {
    std::mutex mutex;
    std::string baseUrl;
};

Base& S() {
    static km::Resettable<Base> s("Qel::Network::HttpClient", km::ResetLayer::Game, [](Base& b) {
        // Other threads may be using the address during a reset, so it is cleared under the lock;
        // the next BaseUrl() then fills it from the settings again.
        std::lock_guard lock(b.mutex);
        b.baseUrl.clear();
    });
    return *s;
}

bool RefusedOnMainThread() {
    if (!km::IsMainThread()) return false;
    km::Log::Error("HttpClient.doRequest: refused on the main thread (it blocks); nothing sent");
    return true;
}

// The reply's bytes as UTF-8 text, a leading byte-order mark dropped.
std::string ReadReply(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return km::utf8::Encode(km::utf8::Decode(bytes));
}

}  // namespace

std::string HttpClient::USER_CENTER() {
    return km::SettingsFile::Get("net.userCenter");
}

std::string HttpClient::USERAGENT() {
    return km::SettingsFile::Get("net.userAgent");
}

std::string HttpClient::BaseUrl() {
    Base& b = S();
    std::lock_guard lock(b.mutex);
    // The test and the fill share one lock, so an address set by another thread cannot be
    // overwritten in between. If the setting is empty too, the next call tries again.
    if (b.baseUrl.empty()) b.baseUrl = USER_CENTER();
    return b.baseUrl;
}

// An empty url brings back the default, since the next read fills it in.
void HttpClient::BaseUrl(std::string url) {
    Base& b = S();
    std::lock_guard lock(b.mutex);
    b.baseUrl = std::move(url);
}

void HttpClient::RevertToUserCenter() {
    BaseUrl(USER_CENTER());
}

// This compares texts, so setting the same address by hand also counts. Once an address is held, a
// later change of the setting makes this false until RevertToUserCenter is called.
bool HttpClient::IsStillInUserCenterMode() {
    return BaseUrl() == USER_CENTER();
}

std::optional<std::string> HttpClient::doRequest(const HttpRequest& req, HttpData_Completeness* httpDataCom) {
    if (RefusedOnMainThread()) return std::nullopt;
    // The key is tested before the request is turned into text, because ComputeRequestCheck gives
    // an empty value without one. The other overloads take ready text and do not test it.
    if (HashHttpRequest::Key().empty()) {
        km::Log::Error("HttpClient.doRequest: no check key (net.crcKey) is set; nothing sent");
        return std::nullopt;
    }
    const std::string param = req.toJson(httpDataCom);
    return Place(param, req.Url().empty() ? BaseUrl() : req.Url());
}

std::optional<std::string> HttpClient::doRequest(const std::string& param, const std::string& hostAddress) {
    if (RefusedOnMainThread()) return std::nullopt;
    return Place(param, hostAddress);
}

// `times` is the number of this attempt, not how many to make: 1 allows a retry, 2 does not.
std::optional<std::string> HttpClient::doRequest(const std::string& urlReq, int times,
                                                 const std::optional<std::string>& param) {
    if (RefusedOnMainThread()) return std::nullopt;
    return Attempt(urlReq, times, param);
}

std::optional<std::string> HttpClient::Place(const std::string& param, const std::string& hostAddress) {
    if (hostAddress.empty()) return Attempt(hostAddress, 1, std::nullopt);  // refused there
    // Characters, not bytes: the encoded text is ASCII, so the two agree for it.
    if (km::utf8::Decode(param).size() <= MAX_URL_LENGTH) {
        const char* join = hostAddress.find('?') == std::string::npos ? "?" : "&";
        return Attempt(hostAddress + join + param, 1, std::nullopt);
    }
    return Attempt(hostAddress, 1, param);
}

std::optional<std::string> HttpClient::Attempt(const std::string& urlReq, int times,
                                               const std::optional<std::string>& param) {
    if (urlReq.empty()) {
        km::Log::Error("HttpClient.doRequest: no server address (net.userCenter) is set; nothing sent");
        return std::nullopt;
    }
    const km::BlockingReply reply = km::BlockingHttp::Post({urlReq, USERAGENT(), param, TIME_OUT});
    if (reply.ok()) return ReadReply(reply.body);
    // Only a Response fault is retried. Attempt 1 fails, waits 500 ms and calls attempt 2; there 2
    // < 2 is false, so the warning is logged once, after the last try. With two full time-outs the
    // caller can wait about 20.5 seconds.
    if (reply.fault == km::BlockingFault::Response && times < RETRY_TIMES) {
        std::this_thread::sleep_for(std::chrono::milliseconds(RETRY_DELAY_MS));
        return Attempt(urlReq, times + 1, param);
    }
    km::Log::Warningf("HttpClient.doRequest: {} failed: {}", km::WebRequests::Printable(urlReq), reply.error);
    return std::nullopt;
}

}  // namespace Qel::Network
