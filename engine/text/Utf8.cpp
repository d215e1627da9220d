/*
 * Converts between UTF-8 bytes and code points one character at a time. Decode loops over
 * DecodeAt, moving on by the byte count it returns, and Encode loops over Append.
 */
#include "engine/text/Utf8.h"

namespace km::utf8 {

// `pos` must be below text.size(), since the first byte is read unchecked. Failures consume one
// byte, so a text ending in the cut sequence E2 82 gives two U+FFFD.
std::size_t DecodeAt(std::string_view text, std::size_t pos, char32_t& cp) {
    constexpr char32_t kBad = 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    std::size_t len = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, value = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, value = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, value = b0 & 0x07, minimum = 0x10000;
    } else {
        cp = kBad;
        return 1;
    }
    if (pos + len > text.size()) {
        cp = kBad;
        return 1;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            cp = kBad;
            return 1;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (b & 0x3F);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence
    // must reach.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        cp = kBad;
        return 1;
    }
    cp = value;
    return len;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is always enough room.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        pos += DecodeAt(text, pos, cp);
        out.push_back(cp);
    }
    return out;
}

void Append(std::string& out, char32_t cp) {
    // Replacing before the length is chosen sends a bad value through the three-byte branch, as EF
    // BF BD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(std::u32string_view codePoints) {
    std::string out;
    // Exact for pure ASCII; other text makes the string grow.
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints)
        Append(out, cp);
    return out;
}

}  // namespace km::utf8
