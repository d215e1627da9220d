#include "data/tables/RowPlan.h"

namespace tabfile {

RowPlan PlanRows(std::span<const uint8_t> file, int64_t pos, size_t tableCount, size_t pieceBytes) {
    RowPlan plan;
    plan.counts.assign(tableCount, 0);
    const uint8_t* const base = file.data();
    int64_t begin = pos, last = pos;  // the piece being cut, from `begin` to the entry ending at `last`
    std::vector<uint32_t> first = plan.counts;  // its first rows: the counts where it began
    const auto close = [&] {
        plan.pieces.push_back({begin, last});
        plan.firstRows.insert(plan.firstRows.end(), first.begin(), first.end());
        begin = last;
        first = plan.counts;
    };
    const WalkEnd end =
        WalkRowEntries(base + pos, base + file.size(), tableCount, [&](int table, const uint8_t* entryEnd) {
            if (table >= 0) ++plan.counts[static_cast<size_t>(table)];
            last = entryEnd - base;
            if (static_cast<size_t>(last - begin) >= pieceBytes) close();
        });
    if (last > begin) close();
    plan.whole = end == WalkEnd::Whole;
    return plan;
}

}  // namespace tabfile
