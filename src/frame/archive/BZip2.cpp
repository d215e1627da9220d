/*
 * Packs text into a bzip2 stream written as Base64, and unpacks it again. Compress works in one
 * output buffer sized for the worst case, while Decompress collects output in chunks because the
 * unpacked size is not known beforehand. Each failure is logged here, and each path that got past
 * the library's init call also calls the matching End function, which frees the library's state.
 */
#include "frame/archive/BZip2.h"

#include <bzlib.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "frame/archive/TextCodec.h"

namespace Qel::Util {
namespace {

constexpr int kBlockSize100k = 9;
constexpr size_t kBufferSize = 4096;

const char* BzReason(int rc) {
    switch (rc) {
        case BZ_DATA_ERROR:
            return "data error";
        case BZ_DATA_ERROR_MAGIC:
            return "not a bzip2 stream";
        case BZ_MEM_ERROR:
            return "out of memory";
        case BZ_PARAM_ERROR:
            return "bad parameter";
        case BZ_CONFIG_ERROR:
            return "library misconfigured";
        default:
            return "library error";
    }
}

}  // namespace

std::string BZip2::Compress(std::string_view sBuffer) {
    // bzip2 counts bytes in unsigned int. Half the range leaves room for the larger output buffer,
    // whose size must fit avail_out too.
    if (sBuffer.size() > std::numeric_limits<unsigned int>::max() / 2) {
        km::Log::Error("BZip2.Compress: input too large");
        return {};
    }
    bz_stream s{};
    int rc = BZ2_bzCompressInit(&s, kBlockSize100k, 0, 0);
    if (rc != BZ_OK) {
        km::Log::Errorf("BZip2.Compress: {}", BzReason(rc));
        return {};
    }
    // bzip2's documented worst case: 1% larger plus 600 bytes.
    std::vector<uint8_t> out(sBuffer.size() + sBuffer.size() / 100 + 600);
    // The library's field is not const, but it only reads the input.
    s.next_in = const_cast<char*>(sBuffer.data());
    s.avail_in = static_cast<unsigned int>(sBuffer.size());
    s.next_out = reinterpret_cast<char*>(out.data());
    s.avail_out = static_cast<unsigned int>(out.size());
    // BZ_FINISH_OK means output is still pending, and BZ_STREAM_END that all of it is written. The
    // buffer for 1000 bytes of input is 1000 + 10 + 600 = 1610 bytes.
    do {
        rc = BZ2_bzCompress(&s, BZ_FINISH);
    } while (rc == BZ_FINISH_OK && s.avail_out > 0);
    const size_t produced = out.size() - s.avail_out;
    BZ2_bzCompressEnd(&s);
    // An empty result always means failure, because even empty text packs to a non-empty stream.
    if (rc != BZ_STREAM_END) {
        km::Log::Errorf("BZip2.Compress: {}", BzReason(rc));
        return {};
    }
    out.resize(produced);
    return TextCodec::ToBase64(out);
}

std::optional<std::string> BZip2::Decompress(std::string_view compbytes) {
    auto bytes = TextCodec::FromBase64(compbytes);
    if (!bytes) {
        km::Log::Error("BZip2.Decompress: malformed Base64 text");
        return std::nullopt;
    }
    if (bytes->size() > std::numeric_limits<unsigned int>::max()) {
        km::Log::Error("BZip2.Decompress: input too large");
        return std::nullopt;
    }
    bz_stream s{};
    int rc = BZ2_bzDecompressInit(&s, 0, 0);
    if (rc != BZ_OK) {
        km::Log::Errorf("BZip2.Decompress: {}", BzReason(rc));
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    char buffer[kBufferSize];
    s.next_in = reinterpret_cast<char*>(bytes->data());
    s.avail_in = static_cast<unsigned int>(bytes->size());
    for (;;) {
        s.next_out = buffer;
        s.avail_out = sizeof buffer;
        rc = BZ2_bzDecompress(&s);
        const size_t got = sizeof buffer - s.avail_out;
        // Output is taken before the status is looked at, since the call that returns
        // BZ_STREAM_END can also deliver the last bytes.
        out.insert(out.end(), buffer, buffer + got);
        if (rc == BZ_STREAM_END) break;
        if (rc != BZ_OK) {
            BZ2_bzDecompressEnd(&s);
            km::Log::Errorf("BZip2.Decompress: corrupt bzip2 stream ({})", BzReason(rc));
            return std::nullopt;
        }
        // With its input used up, the library keeps returning BZ_OK, so a cut stream would loop
        // forever without this test. Both conditions are needed: input can be gone while full
        // 4096-byte chunks are still coming out.
        if (s.avail_in == 0 && got == 0) {
            BZ2_bzDecompressEnd(&s);
            km::Log::Error("BZip2.Decompress: corrupt bzip2 stream (truncated stream)");
            return std::nullopt;
        }
    }
    BZ2_bzDecompressEnd(&s);
    // Decoding waits for the whole output, as a UTF-8 sequence may straddle two chunks.
    return TextCodec::DecodeUtf8(out);
}

}  // namespace Qel::Util
