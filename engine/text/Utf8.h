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

}  // namespace km::utf8
