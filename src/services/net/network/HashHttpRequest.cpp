/*
 * Computes a request's check value by joining five length-prefixed fields into one message and
 * authenticating it with the key. The overload without a key argument reads the setting on each
 * call and passes it on. An empty result means that there was no key or that the HMAC call failed.
 */
#include "services/net/network/HashHttpRequest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/platform/SettingsFile.h"

namespace Qel::Network {
namespace {

// The length keeps neighbouring fields apart: "1" and "23" give `1:12:23`, but "12" and "3" give
// `2:121:3`, where plain joining would give 123 for both.
void Field(std::string& message, std::string_view value) {
    message += std::to_string(value.size());
    message += ':';
    message += value;
}

}  // namespace

std::string HashHttpRequest::Key() {
    return km::SettingsFile::Get(kKeySetting);
}

std::string HashHttpRequest::ComputeRequestCheck(int32_t act, int32_t version, std::string_view data,
                                                 int32_t no, std::string_view platformId) {
    return ComputeRequestCheck(Key(), act, version, data, no, platformId);
}

std::string HashHttpRequest::ComputeRequestCheck(std::string_view key, int32_t act, int32_t version,
                                                 std::string_view data, int32_t no,
                                                 std::string_view platformId) {
    if (key.empty()) return {};
    std::string message;
    // The 48 is only an allowance for numbers and prefixes; the string still grows if they need
    // more.
    message.reserve(data.size() + platformId.size() + 48);
    Field(message, std::to_string(act));
    Field(message, std::to_string(version));
    Field(message, data);
    Field(message, std::to_string(no));
    Field(message, platformId);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length) ||
        length < 8)
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string check;
    for (unsigned i = 0; i < 8; ++i) {
        // The high half comes first, so a byte 0x3A is written as "3a".
        check += kHex[digest[i] >> 4];
        check += kHex[digest[i] & 0xF];
    }
    return check;
}

}  // namespace Qel::Network
