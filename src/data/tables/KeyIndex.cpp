#include "data/tables/KeyIndex.h"

#include <algorithm>

namespace tabfile {

void KeyIndex::SortRuns(std::vector<uint32_t> runs) {
    // bounds[r] to bounds[r + 1] is run r. Each pass merges runs 2k and 2k + 1 into `merged`.
    std::vector<uint32_t>& bounds = runs;
    bounds.insert(bounds.begin(), 0);
    bounds.push_back(static_cast<uint32_t>(entries_.size()));
    std::vector<Entry> merged(entries_.size());
    const auto at = [](std::vector<Entry>& v, uint32_t i) { return v.begin() + i; };
    while (bounds.size() > 2) {
        size_t kept = 0;
        size_t r = 0;
        for (; r + 2 < bounds.size(); r += 2) {
            std::merge(at(entries_, bounds[r]), at(entries_, bounds[r + 1]), at(entries_, bounds[r + 1]),
                       at(entries_, bounds[r + 2]), at(merged, bounds[r]));
            bounds[kept++] = bounds[r];
        }
        if (r + 1 < bounds.size()) {  // a last run without a partner
            std::copy(at(entries_, bounds[r]), at(entries_, bounds[r + 1]), at(merged, bounds[r]));
            bounds[kept++] = bounds[r];
        }
        bounds[kept++] = static_cast<uint32_t>(entries_.size());
        bounds.resize(kept);
        entries_.swap(merged);
    }
}

bool KeyIndex::FindDuplicate(int32_t& duplicate) const {
    uint32_t first = UINT32_MAX;
    for (size_t i = 1; i < entries_.size(); ++i) {
        if (entries_[i].first != entries_[i - 1].first || entries_[i].second >= first) continue;
        // entries_[i] is the second row of its key only when the one before it starts the run.
        if (i >= 2 && entries_[i - 2].first == entries_[i].first) continue;
        first = entries_[i].second;
        duplicate = entries_[i].first;
    }
    return first != UINT32_MAX;
}

}  // namespace tabfile
