/*
 * Logs the first failed list read of a row object; the mutable flag lets const readers silence the
 * later ones.
 */
#include "data/tables/TableRow.h"

#include "engine/core/Log.h"

namespace corvane {

void TableRow::ReportMissing(const char* table, const char* field, int32_t key, int index,
                             size_t size) const {
    if (missReported_) return;
    missReported_ = true;
    km::Log::Errorf("Table {} row {}: {} has no element {} (it holds {})", table, key, field, index, size);
}

}  // namespace corvane
