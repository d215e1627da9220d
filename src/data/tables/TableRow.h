#pragma once
// Base of every row record (<Table>Define): the checked element read of list fields.

#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

class TableRow {
public:
    // Rows compare by their fields only.
    bool operator==(const TableRow&) const { return true; }

protected:
    // Element `index` of `list`, or 0 (the empty text) when the list is shorter; the first miss of
    // a row writes one error line naming the table, the row's key and the field.
    template <class T>
    T Element(const std::vector<T>& list, int index, const char* table, const char* field,
              int32_t key) const {
        if (index >= 0 && static_cast<size_t>(index) < list.size()) return list[static_cast<size_t>(index)];
        ReportMissing(table, field, key, index, list.size());
        return T{};
    }

private:
    void ReportMissing(const char* table, const char* field, int32_t key, int index, size_t size) const;

    mutable bool missReported_ = false;
};

}  // namespace corvane
