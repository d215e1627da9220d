#include "data/tables/KeyIndex.h"

namespace tabfile {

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
