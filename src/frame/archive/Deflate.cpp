/*
 * Implements both raw-deflate classes on top of ZlibStream, with Base64 as the outer layer.
 * Decompressing undoes the layers in reverse order: Base64 first, then deflate, then UTF-8.
 */
#include "frame/archive/Deflate.h"

#include "engine/core/Log.h"
#include "frame/archive/DeflateEx.h"
#include "frame/archive/TextCodec.h"
#include "frame/archive/ZlibStream.h"

namespace Qel::Util {

std::optional<std::string> Deflate::Decompress(std::string_view b64pressed) {
    auto bytes = TextCodec::FromBase64(b64pressed);
    if (!bytes) {
        km::Log::Error("Deflate.Decompress: malformed Base64 text");
        return std::nullopt;
    }
    std::string error;
    // The format must match the one DeflateEx::Compress uses, since raw deflate has no header to
    // tell it by.
    auto text = ZlibStream::DecompressText(*bytes, ZlibStream::kRawDeflate, error);
    if (!text) km::Log::Errorf("Deflate.Decompress: corrupt deflate stream ({})", error);
    return text;
}

std::string DeflateEx::Compress(std::string_view sBuffer) {
    std::string error;
    auto packed = ZlibStream::Compress(TextCodec::Bytes(sBuffer), ZlibStream::kRawDeflate, error);
    // Failure gives an empty string, not an empty optional, so callers must check for that.
    if (!packed) {
        km::Log::Errorf("DeflateEx.Compress: {}", error);
        return {};
    }
    return TextCodec::ToBase64(*packed);
}

std::optional<std::string> DeflateEx::Decompress(std::string_view b64pressed) {
    return Deflate::Decompress(b64pressed);
}

}  // namespace Qel::Util
