/*
 * Packs text as Base64 of a gzip stream and unpacks it, leaving the compression to ZlibStream.
 * Compress reports failure as an empty string and Decompress as an empty optional, each after one
 * log line.
 */
#include "frame/archive/GZip.h"

#include "engine/core/Log.h"
#include "frame/archive/TextCodec.h"
#include "frame/archive/ZlibStream.h"

namespace Qel::Util {

std::string GZip::Compress(std::string_view sBuffer) {
    std::string error;
    auto packed = ZlibStream::Compress(TextCodec::Bytes(sBuffer), ZlibStream::kGzip, error);
    if (!packed) {
        km::Log::Errorf("GZip.Compress: {}", error);
        return {};
    }
    return TextCodec::ToBase64(*packed);
}

std::optional<std::string> GZip::Decompress(std::string_view compbytes) {
    auto bytes = TextCodec::FromBase64(compbytes);
    // Checked apart from the stream errors below, so the log tells damaged Base64 from damaged
    // gzip data.
    if (!bytes) {
        km::Log::Error("GZip.Decompress: malformed Base64 text");
        return std::nullopt;
    }
    std::string error;
    auto text = ZlibStream::DecompressText(*bytes, ZlibStream::kGzip, error);
    if (!text) km::Log::Errorf("GZip.Decompress: corrupt gzip stream ({})", error);
    return text;
}

}  // namespace Qel::Util
