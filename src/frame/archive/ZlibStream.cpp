#include "frame/archive/ZlibStream.h"

#include <zlib.h>

#include <limits>

namespace Qel::Util {
namespace {

std::string Reason(const z_stream& s, int rc) {
    if (s.msg != nullptr) return s.msg;
    return zError(rc);
}

}  // namespace

std::optional<std::vector<uint8_t>> ZlibStream::Compress(std::span<const uint8_t> in, int windowBits,
                                                         std::string& error) {
    if (in.size() > std::numeric_limits<uInt>::max() / 2) {
        error = "input too large";
        return std::nullopt;
    }
    z_stream s{};
    int rc = deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) {
        error = zError(rc);
        return std::nullopt;
    }
    std::vector<uint8_t> out(deflateBound(&s, static_cast<uLong>(in.size())));
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    rc = deflate(&s, Z_FINISH);
    const size_t produced = out.size() - s.avail_out;
    deflateEnd(&s);
    if (rc != Z_STREAM_END) {
        error = zError(rc);
        return std::nullopt;
    }
    out.resize(produced);
    return out;
}

std::optional<std::vector<uint8_t>> ZlibStream::Decompress(std::span<const uint8_t> in, int windowBits,
                                                           std::string& error) {
    if (in.size() > std::numeric_limits<uInt>::max()) {
        error = "input too large";
        return std::nullopt;
    }
    z_stream s{};
    int rc = inflateInit2(&s, windowBits);
    if (rc != Z_OK) {
        error = zError(rc);
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    out.reserve(in.size() * 4);  // text usually shrinks to a quarter or less
    uint8_t buffer[kBufferSize];
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    for (;;) {
        s.next_out = buffer;
        s.avail_out = sizeof buffer;
        rc = inflate(&s, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - s.avail_out));
        if (rc == Z_STREAM_END) {
            // Another gzip member may follow; raw deflate ends at its final block.
            if (windowBits == kGzip && s.avail_in > 0) {
                inflateReset(&s);
                continue;
            }
            break;
        }
        if (rc == Z_OK) continue;
        if (rc == Z_BUF_ERROR && s.avail_in == 0) {
            error = "truncated stream";
        } else {
            error = Reason(s, rc);
        }
        inflateEnd(&s);
        return std::nullopt;
    }
    inflateEnd(&s);
    return out;
}

}  // namespace Qel::Util
