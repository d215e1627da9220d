#pragma once
// Text framing shared by the compression helpers: standard Base64 (RFC 4648, with padding) and
// UTF-8 decoding of raw bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Qel::Util {

class TextCodec {
public:
    static std::string ToBase64(std::span<const uint8_t> bytes);
    // Strict decoding: whitespace is skipped, the length must be a multiple of 4 and '=' may only
    // pad the end. None for anything else.
    static std::optional<std::vector<uint8_t>> FromBase64(std::string_view text);

    // Decodes bytes as UTF-8: valid sequences are kept, each maximal invalid subpart becomes
    // U+FFFD (the standard replacement), so the result is always valid UTF-8.
    static std::string DecodeUtf8(std::span<const uint8_t> bytes);
    // The length of the longest start of `bytes` made of whole valid UTF-8 sequences: all of
    // them for valid text; short of it at the first invalid byte or at a sequence cut by the end.
    static size_t Utf8ValidPrefix(std::span<const uint8_t> bytes);
    // Bytes to text by their leading byte-order mark: a UTF-8 mark is dropped, UTF-16 and UTF-32
    // (either order) are converted to UTF-8; without a mark the bytes are kept as they are.
    static std::string DecodeWithBom(std::span<const uint8_t> bytes);

    static std::span<const uint8_t> Bytes(std::string_view text) {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }
};

}  // namespace Qel::Util
