#pragma once
// The targets linked into the replay program, by name, and the input being replayed (named
// when an invariant breaks).

#include <string>
#include <vector>

#include "FuzzTarget.h"

namespace km::fuzz {

struct Target {
    std::string name;
    TargetFn fn;
};

std::vector<Target>& Targets();
std::string& CurrentInput();

}  // namespace km::fuzz
