/*
 * Builds a request's parameters and its query text. appendPara prepares the data text in two
 * forms, raw in sb and encoded in _param; toJson then signs the raw form with the action's current
 * number and sends the encoded one. Reading the number doesn't advance it.
 */
#include "services/net/network/HttpRequest.h"

#include "services/net/network/HashHttpRequest.h"
#include "services/net/network/HttpData_Completeness.h"
#include "services/net/network/HttpUtil.h"

namespace Qel::Network {

HttpRequest::HttpRequest(HttpRequestNo no, int32_t swVersion, std::string platform, std::string urladd)
    : _act(static_cast<int32_t>(no)),
      _Version(swVersion),
      _PlatformId(std::move(platform)),
      _url(std::move(urladd)) {
    // Assigned in the body because _no belongs to the base class and can't stand in this
    // initializer list.
    _no = no;
}

bool HttpRequest::setParameter(const std::string& paraKey, std::optional<std::string_view> paravalue) {
    std::optional<std::string> encoded = HttpUtil::UrlEncodeUnicode(paravalue);
    if (!encoded) return false;
    // A second value for the same key replaces the first.
    _param[paraKey] = std::move(*encoded);
    return true;
}

void HttpRequest::appendPara(std::shared_ptr<BaseRequestParam> reqParam) {
    _paramMem = std::move(reqParam);
    const std::string json = _paramMem ? _paramMem->generatePara() : std::string();
    sb = "[" + json + "]";
    setParameter(DATA, sb);
}

std::string HttpRequest::paramToJson() const {
    // sb is empty until appendPara has run, and the subtraction below would wrap for fewer than
    // two characters.
    if (sb.size() < 2) return sb;
    return sb.substr(1, sb.size() - 2);
}

std::string HttpRequest::toJson(HttpData_Completeness* httpDataComm) const {
    // Read once and used for both the check and the "no" pair, so the two agree even if another
    // thread advances the number meanwhile.
    const int32_t n = httpDataComm ? httpDataComm->getHttpRequestNo(*this) : 1;
    const std::string check = HashHttpRequest::ComputeRequestCheck(_act, _Version, sb, n, _PlatformId);
    auto data = _param.find(DATA);
    // Without a stored "data" parameter sb is encoded here. The dereference holds because
    // UrlEncodeUnicode returns nothing only for a missing text, never for an empty one.
    const std::string encodedData = data != _param.end() ? data->second : *HttpUtil::UrlEncodeUnicode(sb);
    std::string q;
    q.reserve(encodedData.size() + _PlatformId.size() + 80);
    q += std::string(ACTION) + "=" + std::to_string(_act);
    q += std::string("&") + NO + "=" + std::to_string(n);
    q += std::string("&") + VERSION + "=" + std::to_string(_Version);
    q += std::string("&") + CRC + "=" + check;
    q += std::string("&") + UNIQUE_PLATFORM_ID + "=" + *HttpUtil::UrlEncodeUnicode(_PlatformId);
    q += std::string("&") + RESOURCE_VERSION + "=1";
    q += std::string("&") + CACHE + "=" + std::to_string(RequestTypeToCache());
    q += std::string("&") + DATA + "=" + encodedData;
    return q;
}

}  // namespace Qel::Network
