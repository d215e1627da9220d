#pragma once
// URL utilities of the framework's request layer.
//
// Encoding works on the UTF-16 code units of a text (given as UTF-8; a character beyond the
// basic plane is its two surrogates, a malformed byte U+FFFD). Each code unit c becomes ASCII:
//   c > 255        "%u" and four lower-case hex digits when isUnicode, else the error
//                  "c must be less than 256"
//   one of !'()*-._   itself;   space   "+";   a digit or an ASCII letter   itself
//   otherwise      "%u00" and two hex digits when isUnicode and c >= 128, else "%" and two
// so "a b&c" is "a+b%26c", "é" "%u00e9" and "€" "%u20ac".
//
// Parsing: ParseParameter adds, for every match of "(^|&)?(\w+)=([^&]+)(&|$)?" (ASCII word
// characters), the pair (name, value) as it stands (a value runs to the next "&"); ParseUrl splits an address
// at its first "?".

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Qel::Network {

// A name-value collection in the order found (a name may repeat).
using NameValues = std::vector<std::pair<std::string, std::string>>;

class HttpUtil {
public:
    // Nothing for nothing.
    static std::optional<std::string> UrlEncodeUnicode(std::optional<std::string_view> str);
    // Nothing for nothing, empty for an empty text.
    static std::optional<std::string> UrlEncodeUnicodeToBytes(std::optional<std::string_view> str);
    // Appends the encoding of c to `result`. False (with the message in `error`, result
    // unchanged) for c above 255 without isUnicode.
    static bool UrlEncodeChar(char16_t c, std::string& result, bool isUnicode, std::string* error = nullptr);

    // baseUrl is the text before the first "?" (the whole url without one) and parameters the
    // pairs after it; an empty url gives both empty. False (an argument error naming "url", in
    // `error`) when url is nothing.
    static bool ParseUrl(std::optional<std::string_view> url, std::string& baseUrl, NameValues& parameters,
                         std::string* error = nullptr);
    static void ParseParameter(std::string_view text, NameValues& parameters);
};

}  // namespace Qel::Network
