#pragma once
// The values that cross the Java call bridge: the argument kinds a call selects its method by,
// and one value of any of them.
//
//   km::jni::Value args[] = {std::string("coin"), int32_t{1}, activity};   // String, int, Object
//   km::jni::KindOf(args[1]) == km::jni::Kind::Int
//
// A text travels as a Java String (Kind::String); an object handle, a proxy or a counted Java
// string object (JString.h) as Kind::Object. Void is the result of a method that returns
// nothing, and the default result of a failed call.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace km::jni {

class Object;
using Ref = std::shared_ptr<Object>;

enum class Kind : uint8_t { Void, Boolean, Int, Long, Float, Double, String, Object };

// The alternatives in Kind order.
using Value = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, Ref>;

inline Kind KindOf(const Value& v) {
    return static_cast<Kind>(v.index());
}

// "void", "boolean", "int", "long", "float", "double", "String", "Object".
std::string_view KindName(Kind kind);
// The JNI type code of a kind ("V", "Z", "I", "J", "F", "D", "Ljava/lang/String;",
// "Ljava/lang/Object;").
std::string_view KindCode(Kind kind);
// "(int,String)": the argument kinds of a call, for error lines.
std::string KindList(std::span<const Value> args);

// The value read as a kind, or the kind's default when it holds another.
bool AsBool(const Value& v);
int32_t AsInt(const Value& v);
int64_t AsLong(const Value& v);
float AsFloat(const Value& v);
double AsDouble(const Value& v);
std::string AsText(const Value& v);  // a text, or the text of a Java string object
Ref AsObject(const Value& v);

}  // namespace km::jni
