#pragma once
// KeyIndex: the key index of one table, the row positions in key order, found by binary search.
// One allocation for the whole table; a table whose rows come in key order (as the sources
// have them) is indexed without sorting, and one whose rows come in a few runs of rising keys
// (a block of rows moved, a few rows added at the end) by merging the runs.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tabfile {

class KeyIndex {
public:
    // Indexes `rows` (the key of row i is rows[i].Key()). On a duplicate key, returns false with
    // the key of the first row, in row order, whose key an earlier row has.
    template <class Rows>
    bool Build(const Rows& rows, int32_t& duplicate) {
        entries_.clear();
        entries_.reserve(rows.size());
        std::vector<uint32_t> runs;  // where each run of rising keys after the first starts
        for (size_t i = 0; i < rows.size(); ++i) {
            const int32_t key = rows[i].Key();
            if (!entries_.empty() && key <= entries_.back().first) runs.push_back(static_cast<uint32_t>(i));
            entries_.emplace_back(key, static_cast<uint32_t>(i));
        }
        if (runs.empty()) return true;
        SortRuns(std::move(runs));
        return !FindDuplicate(duplicate);
    }

    // The position of the row under `key`, or -1.
    int64_t Find(int32_t key) const {
        const auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                         [](const Entry& e, int32_t k) { return e.first < k; });
        return it != entries_.end() && it->first == key ? static_cast<int64_t>(it->second) : -1;
    }

    void Clear() { entries_.clear(); }

private:
    using Entry = std::pair<int32_t, uint32_t>;

    // Sorts entries_, whose runs of rising keys start at 0 and at each of `runs`: runs side by
    // side are merged two by two until one is left (so the passes grow with the log of the runs).
    void SortRuns(std::vector<uint32_t> runs);

    // After the sort: equal keys are side by side, earliest row first. A row-order scan would stop
    // at the smallest second position of any run of equal keys.
    bool FindDuplicate(int32_t& duplicate) const;

    std::vector<Entry> entries_;
};

}  // namespace tabfile
