#pragma once
// TargetTypeManager: a fixed table from target template name (case-sensitive) to kind: 1 to 17
// for the kinds of shootable target, -1 for props. Filled on first use and never changed; nothing
// in the game reads it so far.

#include <string>
#include <unordered_map>

class TargetTypeManager {
public:
    TargetTypeManager() = default;

    static const std::unordered_map<std::string, int>& targetType();
};
