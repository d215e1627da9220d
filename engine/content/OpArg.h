#pragma once
// OpArg: the argument of an operation called by name (bindings, animation events, delayed calls):
// nothing, a bool, an int, a float or a text. Numbers convert between int and float when the
// operation takes the other kind; a missing argument reads as the parameter's zero value.

#include <string>
#include <string_view>

namespace km {

struct OpArg {
    enum class Kind { None = 0, Bool, Int, Float, String };
    Kind kind = Kind::None;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    static OpArg Bool(bool v) { return OpArg{Kind::Bool, v, v ? 1 : 0, v ? 1.0f : 0.0f, {}}; }
    static OpArg Int(int v) { return OpArg{Kind::Int, v != 0, v, static_cast<float>(v), {}}; }
    static OpArg Float(float v) { return OpArg{Kind::Float, v != 0, static_cast<int>(v), v, {}}; }
    static OpArg String(std::string v) { return OpArg{Kind::String, false, 0, 0.0f, std::move(v)}; }
    bool IsNone() const { return kind == Kind::None; }
    friend bool operator==(const OpArg&, const OpArg&) = default;
};

const char* OpArgKindName(OpArg::Kind kind);

}  // namespace km
