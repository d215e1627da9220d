#pragma once
// The check value of a user-centre request, which the server recomputes to accept it:
// HMAC-SHA-256, keyed by the settings file's "net.crcKey", over the five inputs, each written as
// its decimal byte count, ":" and its bytes, in this order: act, version, data text, number,
// platform id (all numbers in decimal). The value is the first 8 bytes of the digest as 16
// lower-case hex digits. Without a key there is no check value (and no request is sent).
// The key is read only from the settings file and is never logged, traced or shown.

#include <cstdint>
#include <string>
#include <string_view>

namespace Qel::Network {

class HashHttpRequest {
public:
    static constexpr const char* kKeySetting = "net.crcKey";

    // The key of the settings file, empty when none is set.
    static std::string Key();
    // Empty without a key.
    static std::string ComputeRequestCheck(int32_t act, int32_t version, std::string_view data, int32_t no,
                                           std::string_view platformId);
    // The same with a given key (empty without one).
    static std::string ComputeRequestCheck(std::string_view key, int32_t act, int32_t version,
                                           std::string_view data, int32_t no, std::string_view platformId);
};

}  // namespace Qel::Network
