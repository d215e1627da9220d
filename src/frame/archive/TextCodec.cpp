#include "frame/archive/TextCodec.h"

#include <cstring>

namespace Qel::Util {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr char kReplacement[] = "\xEF\xBF\xBD";

}  // namespace

std::string TextCodec::ToBase64(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> TextCodec::FromBase64(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t v = 0;
    int have = 0;  // sextets in the current quantum
    int pad = 0;
    bool ended = false;  // a padded quantum closes the text
    for (char c : text) {
        if (IsSpace(c)) continue;
        if (ended) return std::nullopt;
        if (c == '=') {
            // Padding only in the last two places of the last quantum.
            if (have < 2) return std::nullopt;
            ++pad;
            v <<= 6;
        } else {
            if (pad > 0) return std::nullopt;
            const int d = Base64Value(c);
            if (d < 0) return std::nullopt;
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        if (++have == 4) {
            out.push_back(static_cast<uint8_t>(v >> 16));
            if (pad < 2) out.push_back(static_cast<uint8_t>(v >> 8));
            if (pad < 1) out.push_back(static_cast<uint8_t>(v));
            have = 0;
            v = 0;
            ended = pad > 0;
        }
    }
    if (have != 0) return std::nullopt;
    return out;
}

std::string TextCodec::DecodeUtf8(std::span<const uint8_t> b) {
    std::string out;
    out.reserve(b.size());
    size_t i = 0;
    size_t runStart = 0;  // start of the valid bytes not yet copied
    auto flush = [&](size_t end) {
        out.append(reinterpret_cast<const char*>(b.data()) + runStart, end - runStart);
    };
    while (i < b.size()) {
        // ASCII runs eight bytes at a time.
        while (i + 8 <= b.size()) {
            uint64_t word;
            std::memcpy(&word, b.data() + i, 8);
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= b.size()) break;
        const uint8_t c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t need = 0;
        uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        }
        size_t k = 1;
        if (need > 0) {
            for (; k <= need && i + k < b.size(); ++k) {
                const uint8_t t = b[i + k];
                const uint8_t tlo = k == 1 ? lo : 0x80;
                const uint8_t thi = k == 1 ? hi : 0xBF;
                if (t < tlo || t > thi) break;
            }
        }
        if (need > 0 && k == need + 1) {
            i += k;  // a valid sequence stays in the run
            continue;
        }
        // One replacement for the invalid lead byte or the maximal valid prefix.
        flush(i);
        out += kReplacement;
        i += k;
        runStart = i;
    }
    flush(b.size());
    return out;
}

}  // namespace Qel::Util
