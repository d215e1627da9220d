#pragma once
// Text <-> Base64 of a bzip2 stream (default block size, 900 k); the text is UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace Qel::Util {

class BZip2 {
public:
    static std::string Compress(std::string_view sBuffer);
    // Decoded through a 4096-byte buffer. A malformed Base64 text or a corrupt or truncated
    // stream logs one error line and gives none.
    static std::optional<std::string> Decompress(std::string_view compbytes);
};

}  // namespace Qel::Util
