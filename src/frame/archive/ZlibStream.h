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
    // Compresses at zlib's default level (6). None (with `error` set) on a library failure.
    static std::optional<std::vector<uint8_t>> Compress(std::span<const uint8_t> in, int windowBits,
                                                        std::string& error);
    // Decodes the whole input and reads the bytes as UTF-8: valid text comes back as it is, each
    // invalid subpart becomes U+FFFD (TextCodec::DecodeUtf8). A gzip input may hold several
    // members. None, with a reason in `error`, for a corrupt or truncated stream.
    //
    // The output is inflated straight into the text in steps of up to kStep bytes, and each
    // step's bytes are checked as UTF-8 while they are still in the cache: no copy is made of
    // valid text. The text is sized from the size a gzip input states, else from the ratio of
    // the first step, so a large text is seldom moved.
    static std::optional<std::string> DecompressText(std::span<const uint8_t> in, int windowBits,
                                                     std::string& error);

    static constexpr size_t kStep = size_t{1} << 18;
    static constexpr size_t kLargestGuess = size_t{64} << 20;  // what a size in the input may make up front
};

}  // namespace Qel::Util
