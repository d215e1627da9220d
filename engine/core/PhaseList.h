#pragma once
// PhaseList: the one container the engine dispatches over while callbacks may change it.
//
// Rules (every per-frame list of the engine follows them: component hook lists, system
// callbacks, routines, timers, the animation, audio and particle lists):
//   - Entries are kept sorted by (order, insertion); equal orders keep insertion order.
//     Order 0 (the common case) appends in O(1).
//   - An entry added while a pass is running joins after the pass: the running pass never sees
//     it, the next pass does.
//   - An entry removed while a pass is running becomes a tombstone: the pass skips it and the
//     list is compacted when the outermost pass ends. Removed outside a pass, it is a tombstone
//     too, compacted once they make up half the list: removal costs O(1), never a search.
//   - Passes may nest (a callback may start another pass over the same list).
// `T` is a slot id (engine/core/SlotMap.h: an index and a generation) and every id of one list
// comes from one slot map, so the list holds at most one id per slot: adding an id that is
// already listed changes nothing, and adding a newer id of a slot drops the older one (it is
// stale: its slot was freed and given anew). Lookups go by slot index, in O(1).
// No allocation once the capacity has grown to the list's steady size.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace km {

template <class T>
class PhaseList {
public:
    // Adds `item` at its (order, insertion) position, or after the running pass. False when it
    // is listed already (it keeps its place) or null.
    bool Add(const T& item, int order = 0) {
        if (item.generation == 0) return false;
        Where& w = Slot(item.index);
        if (w.generation != 0) {
            if (w.generation == item.generation) return false;
            Drop(w);  // a stale id of the same slot
        }
        Entry e{item, order};
        if (depth_ > 0) {
            w = Where{item.generation, static_cast<uint32_t>(pending_.size()), true};
            pending_.push_back(e);
            return true;
        }
        Insert(e);
        return true;
    }

    // Removes `item` (a tombstone). Returns whether it was listed.
    bool Remove(const T& item) {
        if (item.generation == 0 || item.index >= where_.size()) return false;
        Where& w = where_[item.index];
        if (w.generation != item.generation) return false;
        Drop(w);
        if (depth_ == 0 && tombstones_ > 8 && tombstones_ * 2 > entries_.size()) Compact();
        return true;
    }

    // Calls f(item) for each live entry present when the pass began, in order.
    template <class F>
    void ForEach(F&& f) {
        ++depth_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (entries_[i].live) f(entries_[i].item);
        }
        if (--depth_ == 0) Settle();
    }

    // Like ForEach, but f(item) returns true to remove that entry (a tombstone, O(1)).
    template <class F>
    void ForEachRemoving(F&& f) {
        ++depth_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            // (f may have removed the entry itself; the flag is re-read after the call)
            if (entries_[i].live && f(entries_[i].item) && entries_[i].live)
                Drop(where_[entries_[i].item.index]);
        }
        if (--depth_ == 0) Settle();
    }

    bool Contains(const T& item) const {
        return item.generation != 0 && item.index < where_.size() &&
               where_[item.index].generation == item.generation;
    }
    // Live entries, pending additions included.
    size_t Size() const { return entries_.size() - tombstones_ + pending_.size() - deadPending_; }
    bool InPass() const { return depth_ > 0; }
    void Reserve(size_t n) {
        entries_.reserve(n);
        pending_.reserve(n / 4 + 4);
        where_.reserve(n);
    }
    void Clear() {
        std::fill(where_.begin(), where_.end(), Where{});
        if (depth_ > 0) {
            for (auto& e : entries_) {
                if (e.live) {
                    e.live = false;
                    ++tombstones_;
                }
            }
            pending_.clear();
            deadPending_ = 0;
            return;
        }
        entries_.clear();
        pending_.clear();
        tombstones_ = 0;
        deadPending_ = 0;
    }

private:
    struct Entry {
        T item;
        int order;
        bool live = true;
    };
    // Where the listed id of a slot is; generation 0: the slot has no listed id.
    struct Where {
        uint32_t generation = 0;
        uint32_t pos = 0;
        bool pending = false;
    };

    Where& Slot(uint32_t index) {
        if (index >= where_.size()) where_.resize(static_cast<size_t>(index) + 1);
        return where_[index];
    }

    // Turns the entry `w` points at into a tombstone and forgets it.
    void Drop(Where& w) {
        if (w.pending) {
            pending_[w.pos].live = false;
            ++deadPending_;
        } else {
            entries_[w.pos].live = false;
            ++tombstones_;
        }
        w = Where{};
    }

    void Insert(const Entry& e) {
        size_t i = entries_.size();
        if (!entries_.empty() && entries_.back().order > e.order) {
            while (i > 0 && entries_[i - 1].order > e.order)
                --i;
        }
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), e);
        for (size_t k = i; k < entries_.size(); ++k) {
            if (entries_[k].live)
                where_[entries_[k].item.index] =
                    Where{entries_[k].item.generation, static_cast<uint32_t>(k), false};
        }
    }

    void Compact() {
        size_t w = 0;
        for (size_t r = 0; r < entries_.size(); ++r) {
            if (!entries_[r].live) continue;
            where_[entries_[r].item.index].pos = static_cast<uint32_t>(w);
            entries_[w++] = entries_[r];
        }
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(w), entries_.end());
        tombstones_ = 0;
    }

    void Settle() {
        if (tombstones_ > 0) Compact();
        // Pending entries were added in insertion order; each goes to its ordered place.
        for (size_t i = 0; i < pending_.size(); ++i)
            if (pending_[i].live) Insert(pending_[i]);
        pending_.clear();
        deadPending_ = 0;
    }

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    std::vector<Where> where_;  // by slot index
    size_t tombstones_ = 0;
    size_t deadPending_ = 0;
    int depth_ = 0;
};

}  // namespace km
