#pragma once
// Whole-buffer zlib calls shared by the deflate and gzip helpers. The window bits choose the
// framing: -15 raw deflate, 31 gzip.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Qel::Util {

class ZlibStream {
public:
    static constexpr int kRawDeflate = -15;
    static constexpr int kGzip = 31;
    static constexpr size_t kBufferSize = 4096;

    // Compresses at zlib's default level (6). None (with `error` set) on a library failure.
    static std::optional<std::vector<uint8_t>> Compress(std::span<const uint8_t> in, int windowBits,
                                                        std::string& error);
    // Decodes the whole input through a 4096-byte buffer. A gzip input may hold several members.
    // None, with a reason in `error`, for a corrupt or truncated stream.
    static std::optional<std::vector<uint8_t>> Decompress(std::span<const uint8_t> in, int windowBits,
                                                          std::string& error);
};

}  // namespace Qel::Util
