#pragma once
// The framework's blocking user-centre client (one process-wide instance). Every call blocks
// its thread for up to two attempts of TIME_OUT ms and the pause between them, so it is
// refused on the main thread (one error line, nothing sent, nothing answered).
//
//   doRequest(req, numbers)      the query text req.toJson(numbers) to req.Url(), or to
//                                BaseUrl() when that is empty; refused (one line) without a
//                                check key ("net.crcKey")
//   doRequest(param, host)       a parameter text of at most MAX_URL_LENGTH characters goes into
//                                the address, after "?" (or "&" when the address has a "?");
//                                a longer one is the form body
//   doRequest(url, times, body)  one attempt, POST with USERAGENT and the TIME_OUT; a failed
//                                reply (none, broken, an HTTP error status) is tried again once,
//                                RETRY_DELAY_MS later, when times is 1 or less; a body that could
//                                not be sent is not
// The reply is its bytes read as UTF-8 (malformed bytes become U+FFFD) without a leading
// byte-order mark; nothing on a failure (one warning line naming the address without its
// query). Each attempt has its own reply buffer, so calls on several threads do not mix. An
// empty address is refused with one line and no connection; others follow the engine's rule
// (https, or plain http to loopback). Each attempt writes one `net POST` trace line.
//
// Settings (the settings file, read at each call; empty by default): "net.userCenter" is
// USER_CENTER, the default server; "net.userAgent" is USERAGENT. The base address set with
// BaseUrl is forgotten by the service registry's reset ("Qel::Network::HttpClient").

#include <cstddef>
#include <optional>
#include <string>

#include "frame/core/Singleton.h"

namespace Qel::Network {

class HttpData_Completeness;
class HttpRequest;

class HttpClient : public Singleton<HttpClient> {
    friend class Singleton<HttpClient>;

public:
    static constexpr long TIME_OUT = 10000;
    static constexpr int RETRY_TIMES = 2;
    static constexpr size_t MAX_URL_LENGTH = 1024;
    static constexpr int RETRY_DELAY_MS = 500;

    static HttpClient& getInstance() { return Instance(); }

    static std::string USER_CENTER();
    static std::string USERAGENT();
    // The current server; reading it while empty sets it to USER_CENTER first.
    static std::string BaseUrl();
    static void BaseUrl(std::string url);
    static void RevertToUserCenter();
    static bool IsStillInUserCenterMode();

    std::optional<std::string> doRequest(const HttpRequest& req, HttpData_Completeness* httpDataCom);
    std::optional<std::string> doRequest(const std::string& param, const std::string& hostAddress);
    std::optional<std::string> doRequest(const std::string& urlReq, int times,
                                         const std::optional<std::string>& param);

private:
    HttpClient() = default;

    std::optional<std::string> Place(const std::string& param, const std::string& hostAddress);
    std::optional<std::string> Attempt(const std::string& urlReq, int times,
                                       const std::optional<std::string>& param);
};

}  // namespace Qel::Network
