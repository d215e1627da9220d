/*
 * Turns bytes into field record messages and computes hashes of such messages. Both Parse
 * overloads go through one template, and both Hash overloads start from 1, the array's calling the
 * single record's for its elements. Nothing is kept between calls.
 */
#include "targets/fields/FieldRecord.h"

#include <functional>
#include <string>

namespace corvane {

namespace {

template <class Message>
bool ParseInto(std::string_view bytes, Message& out) {
    out.Clear();
    if (!out.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        // A failed parse can leave some fields already filled, so the message is emptied again.
        out.Clear();
        return false;
    }
    out.DiscardUnknownFields();
    return true;
}

void Mix(size_t& hash, int32_t value) {
    if (value != 0) hash ^= std::hash<int32_t>{}(value);
}

void Mix(size_t& hash, const std::string& value) {
    if (!value.empty()) hash ^= std::hash<std::string>{}(value);
}

}  // namespace

bool FieldRecord::Parse(std::string_view bytes, FieldData& out) {
    return ParseInto(bytes, out);
}

bool FieldRecord::Parse(std::string_view bytes, FieldDataArray& out) {
    return ParseInto(bytes, out);
}

size_t FieldRecord::Hash(const FieldData& field) {
    size_t hash = 1;
    Mix(hash, field.id());
    Mix(hash, field.roundfactorgroupid());
    Mix(hash, field.factorapplytype());
    Mix(hash, field.windpowerstagedesc());
    Mix(hash, field.targetmovingstagedesc());
    Mix(hash, field.fieldshapeid());
    Mix(hash, field.visibleconsumableitemids());
    Mix(hash, field.visibleconsumableitemidssub());
    Mix(hash, field.defaultplayerpos());
    Mix(hash, field.playerpos1());
    Mix(hash, field.playerpos2());
    return hash;
}

size_t FieldRecord::Hash(const FieldDataArray& fields) {
    size_t hash = 1;
    if (fields.f_size() == 0) return hash;
    // Elements hashing to a and b give a × 31 + b, so order counts; overflow merely wraps, as
    // size_t is unsigned.
    size_t list = 0;  // element by element, in order
    for (const FieldData& f : fields.f())
        list = list * 31 + Hash(f);
    return hash ^ list;
}

}  // namespace corvane
