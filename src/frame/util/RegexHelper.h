#pragma once
// Text tests.

#include <string_view>

class RegexHelper {
public:
    // False for an empty or missing text; otherwise whether every character is a digit 0..9.
    static bool isWholeNumber(std::string_view input);
    static bool isWholeNumber(const char* input);
};
