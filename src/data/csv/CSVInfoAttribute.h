#pragma once
// Column facts attached to a CSV record's property: `Description` is written as the property's
// cell of the description line (line 1).

#include <string>

struct CSVInfoAttribute {
    bool IsExport = true;
    std::string Description;
};
