/*
 * Encodes texts for use in a query and splits addresses into a base and name-value pairs. Encoding
 * goes from UTF-8 to UTF-16 units and then unit by unit to ASCII. Parsing works on raw bytes and
 * doesn't decode the values it finds.
 */
#include "services/net/network/HttpUtil.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace Qel::Network {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Writes exactly `digits` hex digits, highest first, padding with zeros: value 0xA with 2 digits
// gives "0a".
void Hex(std::string& out, unsigned value, int digits) {
    for (int i = digits - 1; i >= 0; --i)
        out += kHex[(value >> (4 * i)) & 0xF];
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (char32_t cp : km::utf8::Decode(text)) {
        // Splits a character beyond 0xFFFF into a surrogate pair: U+1F600 leaves 0xF600, whose top
        // bits 0x3D give D83D and low bits 0x200 give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (cp >> 10));
            units += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            units += static_cast<char16_t>(cp);
        }
    }
    return units;
}

bool Safe(char16_t c) {
    // The range test comes before the narrowing cast; without it U+0121 would shrink to 0x21 and
    // pass as "!".
    return c > 32 && c < 128 &&
           std::string_view("!'()*-._").find(static_cast<char>(c)) != std::string_view::npos;
}

bool AlphaNumeric(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The cast maps bytes of non-ASCII characters to 128 and above, where no range matches, so such a
// byte ends a name.
bool Word(char c) {
    return AlphaNumeric(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

bool HttpUtil::UrlEncodeChar(char16_t c, std::string& result, bool isUnicode, std::string* error) {
    if (c > 255) {
        if (!isUnicode) {
            if (error) *error = "c must be less than 256";
            return false;
        }
        result += "%u";
        Hex(result, c, 4);
    } else if (Safe(c) || AlphaNumeric(c)) {
        result += static_cast<char>(c);
    } else if (c == 32) {
        result += '+';
    } else if (isUnicode && c >= 128) {
        result += "%u00";
        Hex(result, c, 2);
    } else {
        // What remains is ASCII punctuation and control characters, and 128 to 255 without
        // isUnicode: "%" becomes "%25" and a line feed "%0a".
        result += '%';
        Hex(result, c, 2);
    }
    return true;
}

std::optional<std::string> HttpUtil::UrlEncodeUnicodeToBytes(std::optional<std::string_view> str) {
    if (!str) return std::nullopt;
    std::string out;
    out.reserve(str->size());
    // The result can be ignored, since encoding fails only when isUnicode is false.
    for (char16_t c : ToUtf16(*str))
        UrlEncodeChar(c, out, true);
    return out;
}

std::optional<std::string> HttpUtil::UrlEncodeUnicode(std::optional<std::string_view> str) {
    return UrlEncodeUnicodeToBytes(str);  // every byte written is ASCII
}

// The matches of "(^|&)?(\w+)=([^&]+)(&|$)?", found left to right without a regex engine (whose
// recursion a long value could exhaust): a run of word characters, "=", a run of anything but "&".
void HttpUtil::ParseParameter(std::string_view text, NameValues& parameters) {
    parameters.clear();
    const size_t n = text.size();
    size_t p = 0;
    while (p < n) {
        // A leading "&" is stepped over here, so it never becomes part of a name.
        const size_t nameStart = text[p] == '&' ? p + 1 : p;
        size_t nameEnd = nameStart;
        while (nameEnd < n && Word(text[nameEnd]))
            ++nameEnd;
        if (nameEnd == nameStart || nameEnd >= n || text[nameEnd] != '=') {
            // No match starts anywhere inside this run of word characters either.
            p = std::max(nameEnd, p + 1);
            continue;
        }
        const size_t valueStart = nameEnd + 1;
        size_t valueEnd = valueStart;
        while (valueEnd < n && text[valueEnd] != '&')
            ++valueEnd;
        // An empty value yields no pair, and the scan resumes right after "=": in "a=&b=2" it goes
        // on at "&" and finds only b.
        if (valueEnd == valueStart) {
            p = valueStart;
            continue;
        }
        parameters.emplace_back(std::string(text.substr(nameStart, nameEnd - nameStart)),
                                std::string(text.substr(valueStart, valueEnd - valueStart)));
        // Steps past the closing "&". Every branch of the loop moves p forward, so it ends.
        p = valueEnd < n ? valueEnd + 1 : valueEnd;
    }
}

bool HttpUtil::ParseUrl(std::optional<std::string_view> url, std::string& baseUrl, NameValues& parameters,
                        std::string* error) {
    if (!url) {
        if (error) *error = "Value cannot be null. (Parameter 'url')";
        return false;
    }
    // Cleared only after the null check, so a missing url leaves the caller's outputs untouched.
    parameters.clear();
    baseUrl.clear();
    if (url->empty()) return true;
    // Later question marks stay in the values: "a?b=c?d" gives the base "a" and the pair b, "c?d".
    const size_t q = url->find('?');
    if (q == std::string_view::npos) {
        baseUrl = std::string(*url);
        return true;
    }
    baseUrl = std::string(url->substr(0, q));
    if (q + 1 < url->size()) ParseParameter(url->substr(q + 1), parameters);
    return true;
}

}  // namespace Qel::Network
