#pragma once
// UTF-8 <-> code point conversion for the text module. Malformed bytes decode to U+FFFD, one per
// bad byte, so a decode never fails and never reads past the input.

#include <cstddef>
#include <string>
#include <string_view>

namespace km::utf8 {

// Decodes the whole text into code points.
std::u32string Decode(std::string_view text);
// Encodes code points; values that are not Unicode scalars become U+FFFD.
std::string Encode(std::u32string_view codePoints);
// Appends one code point to `out`.
void Append(std::string& out, char32_t cp);
// Decodes the code point at byte `pos` and returns the number of bytes it uses (at least 1).
std::size_t DecodeAt(std::string_view text, std::size_t pos, char32_t& cp);

// Length of the well-formed sequence that starts at `p` (1 to 4 bytes; `left` >= 1 bytes remain),
// or 0 with `bad` set to the length of its maximal invalid part, which a decode that keeps valid
// text replaces by one U+FFFD (a truncated sequence is one replacement, not one per byte).
inline std::size_t SequenceLength(const unsigned char* p, std::size_t left, std::size_t& bad) {
    const unsigned char b0 = p[0];
    if (b0 < 0x80) return 1;
    std::size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        bad = 1;
        return 0;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        const unsigned char lower = i == 1 ? lo : 0x80;
        const unsigned char upper = i == 1 ? hi : 0xBF;
        if (i >= left || p[i] < lower || p[i] > upper) {
            bad = i;
            return 0;
        }
    }
    return need + 1;
}

}  // namespace km::utf8
