#pragma once
// One user-centre request: an action code (its number), the client's version, the player's
// platform id, a data text "[" + parameter JSON + "]" and an optional address of its own.
//
// toJson gives the query text, pairs joined by "&" in this order:
//   act=<act>&no=<number>&v=<version>&crc=<check>&upf=<platform id>&rv=1&cache=0&data=<data>
// where the number is the action's sequence number (1 without a record), the check is
// HashHttpRequest's over act, version, the data text, the number and the platform id, and the
// data text and the platform id are sent encoded (HttpUtil::UrlEncodeUnicode), so "&" or "="
// inside them cannot end their value.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/net/network/BaseHttpRequest.h"
#include "services/net/network/BaseRequestParam.h"

namespace Qel::Network {

class HttpData_Completeness;

class HttpRequest : public BaseHttpRequest {
public:
    static constexpr const char* ACTION = "act";
    static constexpr const char* DATA = "data";
    static constexpr const char* ERRORCODE = "errorCode";
    static constexpr const char* NO = "no";
    static constexpr const char* VERSION = "v";
    static constexpr const char* CRC = "crc";
    static constexpr const char* UNIQUE_PLATFORM_ID = "upf";
    static constexpr const char* RESOURCE_VERSION = "rv";
    static constexpr const char* CACHE = "cache";

    HttpRequest(HttpRequestNo no, int32_t swVersion, std::string platform, std::string urladd);

    // Stores the encoded value under the key; false when the encoded value is nothing (for
    // nothing).
    bool setParameter(const std::string& paraKey, std::optional<std::string_view> paravalue);
    // Keeps the record and makes the data text "[" + its JSON + "]" ("[]" for no record or an
    // empty JSON), stored encoded as the parameter "data".
    void appendPara(std::shared_ptr<BaseRequestParam> reqParam);
    // The data text without its first and last character (the text itself when shorter than 2).
    std::string paramToJson() const;
    // The query text (see the header note); the record, when given, may store a first number.
    std::string toJson(HttpData_Completeness* httpDataComm) const;

    const std::string& Url() const { return _url; }
    void Url(std::string url) { _url = std::move(url); }
    int32_t Act() const { return _act; }
    const std::shared_ptr<BaseRequestParam>& ParamMem() const { return _paramMem; }
    const std::map<std::string, std::string>& Parameters() const { return _param; }
    // The data text as it stands (unencoded).
    const std::string& DataText() const { return sb; }
    static int RequestTypeToCache() { return 0; }

private:
    int32_t _act = 0;
    std::map<std::string, std::string> _param;
    std::string sb;
    int32_t _Version = 0;
    std::string _PlatformId;
    std::shared_ptr<BaseRequestParam> _paramMem;
    std::string _url;
};

}  // namespace Qel::Network
