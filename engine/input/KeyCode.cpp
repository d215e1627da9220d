/*
 * Turns a key word into a numeric key code by trying named keys, then a single letter or digit,
 * then function keys, then a decimal code, so the earlier form wins where two fit.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace km {

// When it returns false, code is left untouched.
bool ParseKeyName(std::string_view name, int& code) {
    std::string n;
    for (char c : name)
        n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (n.empty()) return false;
    struct Named {
        std::string_view name;
        int code;
    };
    static constexpr std::array<Named, 13> kNamed = {{
        {"space", KeyCode::Space},
        {"escape", KeyCode::Escape},
        {"back", KeyCode::Back},
        {"return", KeyCode::Return},
        {"enter", KeyCode::Return},
        {"backspace", KeyCode::Backspace},
        {"tab", KeyCode::Tab},
        {"delete", KeyCode::Delete},
        {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow},
        {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},
        {"esc", KeyCode::Escape},
    }};
    for (const Named& k : kNamed) {
        if (k.name == n) {
            code = k.code;
            return true;
        }
    }
    // "A" gives 97 after lower-casing, and "5" gives the digit key 53, not code 5.
    if (n.size() == 1 &&
        (std::isalpha(static_cast<unsigned char>(n[0])) || std::isdigit(static_cast<unsigned char>(n[0])))) {
        code = n[0];
        return true;
    }
    if (n.size() >= 2 && n[0] == 'f' && std::isdigit(static_cast<unsigned char>(n[1]))) {
        int f = 0;
        auto [p, ec] = std::from_chars(n.data() + 1, n.data() + n.size(), f);
        if (ec == std::errc() && p == n.data() + n.size() && f >= 1 && f <= 12) {
            // "f12" gives 282 + 12 - 1 = 293. "f13" and "f1x" are refused below without being
            // tried as numbers.
            code = KeyCode::F1 + f - 1;
            return true;
        }
        return false;
    }
    int v = 0;
    auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
    // The number must fill the whole word: "27" is Escape, "27x" and "600" are refused, and
    // overflow sets ec. Codes 1 to 9 need a leading zero, as in "08".
    if (ec == std::errc() && p == n.data() + n.size() && v >= 1 && v <= KeyCode::MaxCode) {
        code = v;
        return true;
    }
    return false;
}

}  // namespace km
