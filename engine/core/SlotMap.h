#pragma once
// Generation-checked slot storage. An `SlotId` is a 32-bit index and a 32-bit generation;
// generation 0 is never used, so a default id is null. Removing an element bumps its slot's
// generation, so every id that pointed at it reads as stale from then on, even after the slot
// is reused. One template serves objects, components, timers, routines, tweens and listeners.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace km {

struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsNull() const { return generation == 0; }
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const SlotId&, const SlotId&) = default;
};

template <class T>
class SlotMap {
public:
    template <class... A>
    SlotId Emplace(A&&... args) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[index];
        s.value.emplace(std::forward<A>(args)...);
        ++size_;
        return SlotId{index, s.generation};
    }

    // Null when the id is null or stale.
    T* Get(SlotId id) {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        Slot& s = slots_[id.index];
        if (s.generation != id.generation || !s.value) return nullptr;
        return &*s.value;
    }
    const T* Get(SlotId id) const { return const_cast<SlotMap*>(this)->Get(id); }
    bool Contains(SlotId id) const { return Get(id) != nullptr; }

    // Removes the element; harmless on a null or stale id. Returns whether something was removed.
    bool Remove(SlotId id) {
        if (!Get(id)) return false;
        Slot& s = slots_[id.index];
        s.value.reset();
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(id.index);
        --size_;
        return true;
    }

    size_t Size() const { return size_; }
    void Clear() {
        for (uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].value) Remove(SlotId{i, slots_[i].generation});
        }
    }
    void Reserve(size_t n) {
        slots_.reserve(n);
        free_.reserve(n);
    }

    // Visits live elements in slot order: f(SlotId, T&).
    template <class F>
    void ForEach(F&& f) {
        for (uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].value) f(SlotId{i, slots_[i].generation}, *slots_[i].value);
        }
    }

private:
    struct Slot {
        uint32_t generation = 1;
        std::optional<T> value;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t size_ = 0;
};

}  // namespace km
