#pragma once
// The methods of one Java class or object, as the bridge sees them: each has a name, its
// argument kinds and its result kind, and is chosen by name and by the kinds of the arguments
// of a call (overloads of one name differ in their kinds). Its JNI signature, built from those
// kinds ("(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;"), finds it through the raw
// call interface (JObject.h: MethodId).
//
// A table is filled before the class or object is shared and only read afterwards, so calls
// from several threads need no lock.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/jbridge/JValue.h"

namespace km::jni {

using Method = std::function<Value(std::span<const Value> args)>;

struct MethodEntry {
    std::string name;
    std::vector<Kind> params;
    Kind result = Kind::Void;
    Method fn;
    // "(" + the argument codes + ")" + the result code.
    std::string Signature() const;
};

class MethodTable {
public:
    void Add(std::string name, std::vector<Kind> params, Kind result, Method fn);
    // The method of that name whose argument kinds match the arguments: the same kind, or an
    // Object parameter given a Java string object. Null when there is none.
    const MethodEntry* Select(std::string_view name, std::span<const Value> args) const;
    // The method of that name and JNI signature. Null when there is none.
    const MethodEntry* FindBySignature(std::string_view name, std::string_view signature) const;
    bool Has(std::string_view name) const;

private:
    std::vector<MethodEntry> entries_;
};

}  // namespace km::jni
