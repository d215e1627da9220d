/*
 * Stores methods in the order added and finds them by scanning, either by the kinds of actual
 * arguments or by signature text. The first match wins. Both lookups return pointers into the
 * vector, which a later Add may invalidate, so fill the table before looking anything up.
 */
#include "engine/jbridge/JMethodTable.h"

namespace km::jni {

// For example, Int and String parameters with a Void result give "(ILjava/lang/String;)V".
std::string MethodEntry::Signature() const {
    std::string out = "(";
    for (Kind k : params)
        out += KindCode(k);
    out += ')';
    out += KindCode(result);
    return out;
}

void MethodTable::Add(std::string name, std::vector<Kind> params, Kind result, Method fn) {
    entries_.push_back({std::move(name), std::move(params), result, std::move(fn)});
}

const MethodEntry* MethodTable::Select(std::string_view name, std::span<const Value> args) const {
    for (const MethodEntry& e : entries_) {
        if (e.name != name || e.params.size() != args.size()) continue;
        bool match = true;
        for (size_t i = 0; i < args.size() && match; ++i)
            match = e.params[i] == KindOf(args[i]);
        if (match) return &e;
    }
    return nullptr;
}

const MethodEntry* MethodTable::FindBySignature(std::string_view name, std::string_view signature) const {
    for (const MethodEntry& e : entries_)
        if (e.name == name && e.Signature() == signature) return &e;
    return nullptr;
}

bool MethodTable::Has(std::string_view name) const {
    for (const MethodEntry& e : entries_)
        if (e.name == name) return true;
    return false;
}

}  // namespace km::jni
