#pragma once
// One column of a CSV record type: its name, the member it reads and writes, and its optional
// column facts. A record type `T` exposes `static std::span<const tarvo::CSVProperty<T>>
// CSVProperties()`, which the CSV reader and writer walk in order.

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "data/csv/CSVInfoAttribute.h"

namespace tarvo {

template <class T>
struct CSVProperty {
    using Member = std::variant<int T::*, float T::*, bool T::*, std::string T::*, std::vector<int> T::*,
                                std::vector<float> T::*, std::vector<std::string> T::*, glm::vec3 T::*,
                                std::vector<glm::vec3> T::*>;

    const char* name;
    Member member;
    std::optional<CSVInfoAttribute> info;
};

}  // namespace tarvo
