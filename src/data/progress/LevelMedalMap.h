#pragma once
// Medals by level id, iterated in insertion order (the order the levels first got a medal, or
// the file's order for medals read from it). Assigning an existing id keeps its position.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "data/store/LocalUserData.h"

namespace Qel::Data {

class LevelMedalMap {
public:
    // Null when the level has no entry. The pointer is valid until the next insertion.
    const MedalData* find(int32_t id) const {
        auto it = index_.find(id);
        return it == index_.end() ? nullptr : &entries_[it->second];
    }
    MedalData* find(int32_t id) {
        auto it = index_.find(id);
        return it == index_.end() ? nullptr : &entries_[it->second];
    }
    // Puts the medal under its ID: a new id goes to the end, a known one is replaced in place.
    void put(const MedalData& m) {
        auto [it, added] = index_.emplace(m.ID, entries_.size());
        if (added)
            entries_.push_back(m);
        else
            entries_[it->second] = m;
    }
    bool contains(int32_t id) const { return index_.count(id) != 0; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    // The values in insertion order.
    const std::vector<MedalData>& values() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<MedalData> entries_;
    std::unordered_map<int32_t, size_t> index_;
};

}  // namespace Qel::Data
