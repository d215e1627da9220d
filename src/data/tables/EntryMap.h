#pragma once
// EntryMap: an insertion-ordered map over a repeated entry field of a protobuf message (entries
// with `key` = 1 and `value` = 2, the wire form of a map field).
//
// The view does not own the entries: changes go straight into the message, so the message is
// always what is written. A new key goes to the end; setting an existing key keeps its place;
// removing a key drops its entry; iteration walks the entries in their order. Lookups scan the
// entries, which is cheap for the few hundred entries a save record holds.
//
// Normalize() turns a decoded field into a map: a key seen twice keeps its first position and
// takes the last value.

#include <google/protobuf/repeated_ptr_field.h>

#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace corvane {

// Read-only view: lookups and the walk in order.
template <class Entry>
class ConstEntryMap {
public:
    using Field = google::protobuf::RepeatedPtrField<Entry>;
    using Key = std::decay_t<decltype(std::declval<const Entry&>().key())>;
    using Value = std::decay_t<decltype(std::declval<const Entry&>().value())>;

    explicit ConstEntryMap(const Field& field) : field_(&field) {}

    int size() const { return field_->size(); }
    bool empty() const { return field_->empty(); }
    auto begin() const { return field_->begin(); }
    auto end() const { return field_->end(); }

    // The entry under `key`, or none.
    const Entry* Find(const Key& key) const {
        for (const Entry& e : *field_)
            if (e.key() == key) return &e;
        return nullptr;
    }
    bool Contains(const Key& key) const { return Find(key) != nullptr; }
    // The value under `key`, or `fallback` when the key is absent.
    Value Get(const Key& key, Value fallback) const {
        const Entry* e = Find(key);
        return e ? Value(e->value()) : fallback;
    }

private:
    const Field* field_;
};

// Changing view: the lookups plus set, remove and clear.
template <class Entry>
class EntryMap : public ConstEntryMap<Entry> {
public:
    using typename ConstEntryMap<Entry>::Field;
    using typename ConstEntryMap<Entry>::Key;
    using typename ConstEntryMap<Entry>::Value;

    explicit EntryMap(Field* field) : ConstEntryMap<Entry>(*field), field_(field) {}

    // Stores `value` under `key`: in place when present, else as a new last entry.
    void Set(const Key& key, const Value& value) {
        for (Entry& e : *field_) {
            if (e.key() == key) {
                e.set_value(value);
                return;
            }
        }
        Entry* e = field_->Add();
        e->set_key(key);
        e->set_value(value);
    }
    // Removes `key`; false when it was absent.
    bool Remove(const Key& key) {
        for (int i = 0; i < field_->size(); ++i) {
            if (field_->Get(i).key() == key) {
                field_->DeleteSubrange(i, 1);
                return true;
            }
        }
        return false;
    }
    void Clear() { field_->Clear(); }

    // Merges entries with the same key: first position, last value. Order is otherwise kept.
    static void Normalize(Field* field) {
        std::unordered_map<Key, int> first;
        int kept = 0;
        for (int i = 0; i < field->size(); ++i) {
            Entry* e = field->Mutable(i);
            auto [it, added] = first.emplace(e->key(), kept);
            if (added) {
                if (kept != i) field->SwapElements(kept, i);
                ++kept;
            } else {
                field->Mutable(it->second)->set_value(e->value());
            }
        }
        if (kept < field->size()) field->DeleteSubrange(kept, field->size() - kept);
    }

private:
    Field* field_;
};

template <class Entry>
ConstEntryMap(const google::protobuf::RepeatedPtrField<Entry>&) -> ConstEntryMap<Entry>;
template <class Entry>
EntryMap(google::protobuf::RepeatedPtrField<Entry>*) -> EntryMap<Entry>;

}  // namespace corvane
