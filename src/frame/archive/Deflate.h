#pragma once
// Text <-> Base64 of raw deflate (no zlib header or trailer); the text is UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace Qel::Util {

class Deflate {
public:
    // The text held by a Base64 raw-deflate stream, decoded as UTF-8. A malformed Base64 text or
    // a corrupt or truncated stream logs one error line and gives none (no partial result).
    static std::optional<std::string> Decompress(std::string_view b64pressed);
};

}  // namespace Qel::Util
