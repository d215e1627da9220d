#pragma once
// Raw deflate both ways: the text's UTF-8 bytes compressed at the default level (6), as Base64.

#include <optional>
#include <string>
#include <string_view>

namespace Qel::Util {

class DeflateEx {
public:
    static std::string Compress(std::string_view sBuffer);
    // The same operation as Deflate::Decompress.
    static std::optional<std::string> Decompress(std::string_view b64pressed);
};

}  // namespace Qel::Util
