#pragma once
// Percent-encoding of one query or form value: the bytes of its UTF-8 text, every byte other
// than A-Z a-z 0-9 - _ . ~ written as %HH (upper-case hex), so "a b&c" is "a%20b%26c".

#include <string>
#include <string_view>

namespace km {

std::string PercentEncode(std::string_view value);

}  // namespace km
