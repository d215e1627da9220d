#include "frame/archive/ZlibStream.h"

#include "frame/archive/TextCodec.h"

#include <zlib.h>

#include <algorithm>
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

std::optional<std::string> ZlibStream::DecompressText(std::span<const uint8_t> in, int windowBits,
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
    // The first size: what a gzip member says it holds (its last four bytes, modulo 4 GiB), else
    // four times the input (text deflates to a quarter or less) but at most one step. When the
    // text fills up, its size is worked out again from how far the input got.
    size_t first = std::min(in.size() * 4, kStep);
    if (windowBits == kGzip && in.size() >= 18) {
        const uint8_t* t = in.data() + in.size() - 4;
        const size_t stated = size_t{t[0]} | size_t{t[1]} << 8 | size_t{t[2]} << 16 | size_t{t[3]} << 24;
        first = std::max(first, std::min(stated, kLargestGuess));
    }
    std::string out(std::max<size_t>(first, 64) + 1, '\0');
    auto nextSize = [&](size_t produced) {
        const size_t consumed = in.size() - s.avail_in;
        const double expected = consumed == 0
                                    ? 0.0
                                    : static_cast<double>(produced) * static_cast<double>(in.size()) /
                                          static_cast<double>(consumed);
        const double wanted = std::min(expected * 1.0625, static_cast<double>(kLargestGuess) * 64);
        return std::max(out.size() + kStep, static_cast<size_t>(wanted) + kStep);
    };
    size_t produced = 0;
    size_t checked = 0;  // bytes known to be whole valid UTF-8 sequences
    bool valid = true;
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    for (;;) {
        if (produced == out.size()) out.resize(nextSize(produced));
        const size_t room = std::min(out.size() - produced, kStep);
        s.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        s.avail_out = static_cast<uInt>(room);
        rc = inflate(&s, Z_NO_FLUSH);
        produced += room - s.avail_out;
        if (valid) {
            // The new bytes are still in the cache; up to three may start a sequence that the
            // next step completes.
            checked += TextCodec::Utf8ValidPrefix(
                {reinterpret_cast<const uint8_t*>(out.data()) + checked, produced - checked});
            valid = produced - checked <= 3;
        }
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
    out.resize(produced);
    if (valid && checked == produced) return out;
    return TextCodec::DecodeUtf8(TextCodec::Bytes(out));
}

}  // namespace Qel::Util
