#pragma once
// Key codes of the keyboard and the device keys. Letters and digits are their lower-case ASCII
// codes; the device's back key arrives as Escape.

#include <string_view>

namespace km {

namespace KeyCode {
inline constexpr int None = 0;
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Back = Escape;  // the device's back key
inline constexpr int Space = 32;
inline constexpr int Alpha0 = 48;  // '0' .. '9' = 48 .. 57
inline constexpr int A = 97;       // 'a' .. 'z' = 97 .. 122
inline constexpr int Delete = 127;
inline constexpr int UpArrow = 273;
inline constexpr int DownArrow = 274;
inline constexpr int RightArrow = 275;
inline constexpr int LeftArrow = 276;
inline constexpr int F1 = 282;  // F1 .. F12 = 282 .. 293
inline constexpr int MaxCode = 511;
}  // namespace KeyCode

// "space", "escape", "back", "return", "enter", "backspace", "tab", "delete", "up", "down",
// "left", "right", "f1".."f12", one letter or digit, or a decimal code 1..MaxCode. Case-blind.
bool ParseKeyName(std::string_view name, int& code);

}  // namespace km
