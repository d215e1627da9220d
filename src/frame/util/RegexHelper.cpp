/*
 * Accepts digits only: "007" passes, "-1" and "1.5" fail. Length is unlimited, so an accepted text
 * may still overflow an integer.
 */
#include "frame/util/RegexHelper.h"

bool RegexHelper::isWholeNumber(std::string_view input) {
    if (input.empty()) return false;
    for (char c : input)
        if (c < '0' || c > '9') return false;
    return true;
}

bool RegexHelper::isWholeNumber(const char* input) {
    return input != nullptr && isWholeNumber(std::string_view(input));
}
