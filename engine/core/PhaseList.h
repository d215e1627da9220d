#pragma once
// PhaseList: the one container the engine dispatches over while callbacks may change it.
//
// Rules (every per-frame list of the engine follows them: component hook lists, system
// callbacks, routines, scene event subscribers):
//   - Entries are kept sorted by (order, insertion number); equal orders keep insertion order.
//     Order 0 (the common case) appends in O(1).
//   - An entry added while a pass is running joins after the pass: the running pass never sees
//     it, the next pass does.
//   - An entry removed while a pass is running becomes a tombstone: the pass skips it and the
//     list is compacted when the outermost pass ends. Removing outside a pass erases at once.
//   - Passes may nest (a callback may start another pass over the same list).
// `T` is a small copyable value with a null state (`T{}`); removal compares with `==`.
// No allocation once the capacity has grown to the list's steady size.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace km {

template <class T>
class PhaseList {
public:
    // Adds `item` at its (order, insertion) position, or after the running pass.
    void Add(const T& item, int order = 0) {
        Entry e{item, order, nextSeq_++};
        if (depth_ > 0) {
            pending_.push_back(e);
            return;
        }
        Insert(e);
    }

    // Removes the first entry equal to `item` (a tombstone during a pass). Returns whether it
    // was found.
    bool Remove(const T& item) {
        for (size_t i = 0; i < pending_.size(); ++i) {
            if (pending_[i].item == item) {
                pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].item == item && entries_[i].live) {
                if (depth_ > 0) {
                    entries_[i].live = false;
                    ++tombstones_;
                } else {
                    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return true;
            }
        }
        return false;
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
            if (entries_[i].live && f(entries_[i].item) && entries_[i].live) {
                entries_[i].live = false;
                ++tombstones_;
            }
        }
        if (--depth_ == 0) Settle();
    }

    bool Contains(const T& item) const {
        for (auto& e : entries_)
            if (e.live && e.item == item) return true;
        for (auto& e : pending_)
            if (e.item == item) return true;
        return false;
    }
    // Live entries, pending additions included.
    size_t Size() const { return entries_.size() - tombstones_ + pending_.size(); }
    bool InPass() const { return depth_ > 0; }
    void Reserve(size_t n) {
        entries_.reserve(n);
        pending_.reserve(n / 4 + 4);
    }
    void Clear() {
        if (depth_ > 0) {
            for (auto& e : entries_) {
                if (e.live) {
                    e.live = false;
                    ++tombstones_;
                }
            }
            pending_.clear();
            return;
        }
        entries_.clear();
        pending_.clear();
        tombstones_ = 0;
    }

private:
    struct Entry {
        T item;
        int order;
        uint64_t seq;
        bool live = true;
    };

    void Insert(const Entry& e) {
        if (entries_.empty() || entries_.back().order <= e.order) {
            entries_.push_back(e);
            return;
        }
        size_t i = entries_.size();
        while (i > 0 && entries_[i - 1].order > e.order)
            --i;
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), e);
    }

    void Settle() {
        if (tombstones_ > 0) {
            size_t w = 0;
            for (size_t r = 0; r < entries_.size(); ++r)
                if (entries_[r].live) entries_[w++] = entries_[r];
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(w), entries_.end());
            tombstones_ = 0;
        }
        // Pending entries were added in insertion order; each goes to its ordered place.
        for (size_t i = 0; i < pending_.size(); ++i)
            Insert(pending_[i]);
        pending_.clear();
    }

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    uint64_t nextSeq_ = 0;
    size_t tombstones_ = 0;
    int depth_ = 0;
};

}  // namespace km
