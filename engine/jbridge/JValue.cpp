/*
 * Turns kinds into names and JNI codes, and reads values out of the variant. The readers never
 * convert between kinds: a mismatch yields the default of the type asked for.
 */
#include "engine/jbridge/JValue.h"

#include "engine/jbridge/JObject.h"

namespace km::jni {

std::string_view KindName(Kind kind) {
    switch (kind) {
        case Kind::Void:
            return "void";
        case Kind::Boolean:
            return "boolean";
        case Kind::Int:
            return "int";
        case Kind::Long:
            return "long";
        case Kind::Float:
            return "float";
        case Kind::Double:
            return "double";
        case Kind::String:
            return "String";
        case Kind::Object:
            return "Object";
    }
    // Reached only by a number outside the enum, since each kind returns above.
    return "?";
}

std::string_view KindCode(Kind kind) {
    switch (kind) {
        case Kind::Void:
            return "V";
        case Kind::Boolean:
            return "Z";
        case Kind::Int:
            return "I";
        case Kind::Long:
            return "J";
        case Kind::Float:
            return "F";
        case Kind::Double:
            return "D";
        case Kind::String:
            return "Ljava/lang/String;";
        case Kind::Object:
            return "Ljava/lang/Object;";
    }
    return "?";
}

// No arguments give "()"; the comma goes before each item but the first.
std::string KindList(std::span<const Value> args) {
    std::string out = "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ',';
        out += KindName(KindOf(args[i]));
    }
    return out + ")";
}

bool AsBool(const Value& v) {
    const bool* b = std::get_if<bool>(&v);
    return b && *b;
}

// An int64_t holding 5 reads as 0 here, because only an exact int32_t matches; use AsLong for it.
int32_t AsInt(const Value& v) {
    const int32_t* i = std::get_if<int32_t>(&v);
    return i ? *i : 0;
}

int64_t AsLong(const Value& v) {
    const int64_t* i = std::get_if<int64_t>(&v);
    return i ? *i : 0;
}

float AsFloat(const Value& v) {
    const float* f = std::get_if<float>(&v);
    return f ? *f : 0.0f;
}

double AsDouble(const Value& v) {
    const double* d = std::get_if<double>(&v);
    return d ? *d : 0.0;
}

std::string AsText(const Value& v) {
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    // Asks the object for its text, so a Java string object and a plain text read alike, while a
    // null handle gives an empty text.
    if (const Ref* r = std::get_if<Ref>(&v); r && *r) return (*r)->Text();
    return {};
}

Ref AsObject(const Value& v) {
    const Ref* r = std::get_if<Ref>(&v);
    return r ? *r : nullptr;
}

}  // namespace km::jni
