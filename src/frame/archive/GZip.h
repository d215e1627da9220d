#pragma once
// Text <-> Base64 of a gzip member (RFC 1952) around raw deflate; the text is UTF-8 both ways.

#include <optional>
#include <string>
#include <string_view>

namespace Qel::Util {

class GZip {
public:
    static std::string Compress(std::string_view sBuffer);
    // The whole decoded buffer is read as UTF-8, so any text survives the round trip. A malformed
    // Base64 text or a corrupt or truncated stream logs one error line and gives none.
    static std::optional<std::string> Decompress(std::string_view compbytes);
};

}  // namespace Qel::Util
